// control.cpp: a control's setters, which tell the host, and the events they raise.
#include "ui/control.h"

#include "ui/form.h"
#include "ui/form_host.h"

// Each setter stores the new state in the fields, then passes the matching property to the host
// through Changed, and only then raises an event where the kind of control has one. A handler
// therefore reads the new state, and the host has been told before any handler runs. The list
// methods share items, selected and itemData, which grow and empty together so that one index fits
// all three. Focus goes through the owning form, which remembers the focused control and raises
// the focus events.
Control::Control(Form* owner, Control* container, ControlKind controlKind,
                 const std::string& controlName)
    : form(owner), parent(container), kind(controlKind), name(controlName) {}

void Control::Changed(ControlProperty property) { HostControlChanged(*this, property); }

void Control::Move(int newLeft, int newTop, int newWidth, int newHeight) {
  left = newLeft;
  top = newTop;
  width = newWidth;
  height = newHeight;
  Changed(kPropPlacement);
}

void Control::SetCaption(const std::string& text) {
  bool different = text != caption;
  caption = text;
  Changed(kPropCaption);
  if (different && kind == kTextBox) RaiseChange();
}

void Control::SetVisible(bool on) {
  visible = on;
  Changed(kPropVisible);
}

void Control::SetEnabled(bool on) {
  enabled = on;
  // A timer reports its enabled state under the property SetInterval also uses, because running
  // depends on both fields.
  Changed(kind == kTimer ? kPropTimer : kPropEnabled);
}

void Control::SetValue(int newValue) {
  if (kind == kCheckBox && (newValue < 0 || newValue > 2)) return;
  bool different = newValue != value;
  value = newValue;
  Changed(kPropValue);
  // The comparison was made before the store, so a handler that sets the same value again raises
  // nothing and the calls end there.
  if (different && kind == kCheckBox) RaiseClick();
}

void Control::SetColors(uint32_t back, uint32_t fore) {
  backColor = back;
  foreColor = fore;
  Changed(kPropColors);
}

void Control::SetFont(const FontSpec& spec) {
  font = spec;
  Changed(kPropFont);
}

void Control::SetPicture(int id) {
  pictureId = id;
  Changed(kPropPicture);
}

void Control::SetInterval(int milliseconds) {
  interval = milliseconds < 0 ? 0 : milliseconds;
  Changed(kPropTimer);
}

bool Control::CanTakeFocus() const {
  switch (kind) {
    case kButton:
    case kCheckBox:
    case kTextBox:
    case kListBox:
    case kPictureBox:
    case kDriveList:
    case kFolderList:
      break;
    case kLabel:
      if (isLink) break;
      return false;
    default:
      return false;
  }
  if (form == nullptr) return false;
  for (const Control* c = this; c != nullptr; c = c->parent) {
    if (!c->visible || !c->enabled) return false;
  }
  return true;
}

void Control::SetFocus() {
  if (!CanTakeFocus()) return;
  // Nothing is raised when the form already has its focus here, but the host is still asked to
  // focus the window.
  form->FocusChanged(this);
  // A LostFocus handler may have sent the focus elsewhere; the window follows the model.
  if (form->Focused() == this) HostSetFocus(*this);
}

void Control::MakeDefault() {
  // The other buttons lose the role first, since DefaultButton returns the first flagged control
  // in creation order and an older flag would win.
  if (form != nullptr) form->ResetDefault(this);
  isDefault = true;
  Changed(kPropDefault);
}

void Control::AddItem(const std::string& text, int32_t data) {
  items.push_back(text);
  selected.push_back(false);
  itemData.push_back(data);
  Changed(kPropItems);
}

void Control::ClearItems() {
  items.clear();
  selected.clear();
  itemData.clear();
  listIndex = -1;
  Changed(kPropItems);
}

void Control::SetSelected(int index, bool on) {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
  // With three items and item 0 selected, SetSelected(2, true) leaves only item 2 selected and
  // moves listIndex to 2. Switching item 2 off again clears its flag but keeps listIndex at 2.
  if (!multiSelect && on) {
    selected.assign(items.size(), false);
    listIndex = index;
  }
  selected[index] = on;
  Changed(kPropSelection);
}

void Control::SetListIndex(int index) {
  // -1 has to pass as "no item"; converted to size_t it would be a huge number and fail the range
  // test, hence the index >= 0 guard.
  if (index < -1 || (index >= 0 && static_cast<size_t>(index) >= items.size())) return;
  listIndex = index;
  if (!multiSelect) {
    selected.assign(items.size(), false);
    if (index >= 0) selected[index] = true;
  }
  Changed(kPropSelection);
}

int Control::SelectedCount() const {
  int count = 0;
  for (bool on : selected) count += on ? 1 : 0;
  return count;
}

void Control::ToggleItem(int index) {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
  listIndex = index;
  if (multiSelect) {
    selected[index] = !selected[index];
  } else {
    selected.assign(items.size(), false);
    selected[index] = true;
  }
  Changed(kPropSelection);
  RaiseClick();
}

void Control::SetPath(const std::string& newPath) {
  bool different = newPath != path;
  path = newPath;
  Changed(kPropPath);
  if (different && (kind == kDriveList || kind == kFolderList)) RaiseChange();
}

bool Control::IsShown() const {
  for (const Control* c = this; c != nullptr; c = c->parent) {
    if (!c->visible) return false;
  }
  return true;
}

namespace {

// A handler may rebind its own event while it runs; a copy keeps the running one alive.
void Raise(const EventHandler& handler) {
  EventHandler running = handler;
  if (running) running();
}

}  // namespace

void Control::RaiseClick() { Raise(Click); }
void Control::RaiseChange() { Raise(Change); }
void Control::RaiseGotFocus() { Raise(GotFocus); }
void Control::RaiseLostFocus() { Raise(LostFocus); }
void Control::RaiseTimer() { Raise(Timer); }

void Control::RaiseMouse(const MouseHandler& handler, int button, int shift, int x, int y) {
  // The reference may name one of this control's own members, such as MouseDown, so the copy
  // serves the same purpose as in Raise.
  MouseHandler running = handler;
  if (running) running(button, shift, x, y);
}
