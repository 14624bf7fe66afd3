// form.cpp: a form's controls, its showing, the close check with unload, focus and the default role.
#include "ui/form.h"

#include "ui/form_host.h"

Form::Form(const std::string& formName) : name(formName) {}

Form::~Form() {
  // Also without windows: the host may still hold on to the controls (a focus
  // or a setting given before the first show) and must forget them now.
  HostDestroyForm(*this);
}

Control& Form::Add(ControlKind kind, const std::string& controlName, Control* parent, int left,
                   int top, int width, int height, const std::string& caption) {
  controls_.push_back(std::make_unique<Control>(this, parent, kind, controlName));
  Control& control = *controls_.back();
  control.left = left;
  control.top = top;
  control.width = width;
  control.height = height;
  control.caption = caption;
  control.tabIndex = static_cast<int>(controls_.size()) - 1;
  return control;
}

Control* Form::Find(const std::string& controlName) const {
  for (const std::unique_ptr<Control>& control : controls_) {
    if (control->name == controlName) return control.get();
  }
  return nullptr;
}

void Form::SetCaption(const std::string& text) {
  caption = text;
  HostFormChanged(*this);
}

void Form::MoveTo(int newLeft, int newTop) {
  left = newLeft;
  top = newTop;
  HostFormChanged(*this);
}

void Form::Centre() {
  MoveTo((HostScreenWidthTwips() - width) / 2, (HostScreenHeightTwips() - height) / 2);
}

void Form::Show() {
  if (!loaded_) {
    // Marked first, so that a Show from inside Load does not load again.
    loaded_ = true;
    Load();
    // Load may have closed the form again.
    if (!loaded_) return;
  }
  visible_ = true;
  hasWindows_ = true;
  HostShowForm(*this);
}

void Form::LoadHidden() {
  if (loaded_) return;
  loaded_ = true;
  Load();
  if (!loaded_) return;
  hasWindows_ = true;
  HostCreateFormHidden(*this);
}

void Form::ShowModal() {
  Show();
  if (visible_) HostRunModal(*this);
}

void Form::Hide() {
  visible_ = false;
  if (hasWindows_) HostHideForm(*this);
}

bool Form::Close() {
  if (!loaded_) return true;
  if (closing_) return false;
  closing_ = true;
  bool allowed = QueryUnload();
  if (allowed) {
    Unload();
    loaded_ = false;
    visible_ = false;
    focused_ = nullptr;
    if (hasWindows_) {
      hasWindows_ = false;
      HostDestroyForm(*this);
    }
  }
  closing_ = false;
  return allowed;
}

Control* Form::DefaultButton() const {
  for (const std::unique_ptr<Control>& control : controls_) {
    if (control->isDefault) return control.get();
  }
  return nullptr;
}

Control* Form::CancelButton() const {
  for (const std::unique_ptr<Control>& control : controls_) {
    if (control->isCancel) return control.get();
  }
  return nullptr;
}

void Form::FocusChanged(Control* now) {
  if (now != nullptr && now->form != this) return;
  if (now == focused_) return;
  Control* old = focused_;
  focused_ = now;
  if (old != nullptr) old->RaiseLostFocus();
  // A LostFocus handler may have moved the focus on; then now never had it.
  if (now != nullptr && focused_ == now) now->RaiseGotFocus();
}

void Form::ResetDefault(Control* except) {
  for (const std::unique_ptr<Control>& control : controls_) {
    if (control.get() == except || !control->isDefault) continue;
    control->isDefault = false;
    HostControlChanged(*control, kPropDefault);
  }
}
