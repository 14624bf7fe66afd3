// form.h: a form of the model: a window holding controls, with its load, close check and unload.
//
// A concrete form (SetupMain, PathInput, frmAbout) derives from Form, adds its
// controls in its constructor and binds their events to its member functions.
// Its host (src/ui/form_host.h, the bodies in src/host/) draws it and feeds it events.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"

enum FormBorder { kBorderFixedSingle, kBorderFixedDialog };

// The caption's small icon asked for by SetSmallIcon (ui/small_icon.h): the
// program's icon resource of that name, else of that number (1 to 65535), at
// that size in pixels. None asked while both name and number are empty.
struct SmallIconRequest {
  std::string name;
  int number = 0;
  int width = 0;
  int height = 0;
};

class Form {
 public:
  explicit Form(const std::string& name);
  // Calls HostDestroyForm, also for a form that never had windows, so that the
  // host forgets whatever it kept of the controls.
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  std::string name;
  std::string caption;
  // twips: left/top place the outer window, width/height are the client area
  // the layout fills (the host adds the frame and caption around it).
  int left = 0, top = 0, width = 0, height = 0;
  FontSpec font;
  uint32_t backColor = kColorDefault;
  FormBorder border = kBorderFixedSingle;
  bool minButton = true;
  bool maxButton = false;
  bool showInTaskbar = true;
  int iconId = 0;  // icon group resource, 0 none
  SmallIconRequest smallIcon;
  // The mouse over the form's own background (not over a control); x, y in twips.
  MouseHandler MouseMove;

  // Adds a control (in twips, relative to parent, or to the form when null).
  // Tab order follows creation order.
  Control& Add(ControlKind kind, const std::string& name, Control* parent, int left, int top,
               int width, int height, const std::string& caption = std::string());
  // The control of that name; null when there is none.
  Control* Find(const std::string& controlName) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  void SetCaption(const std::string& text);
  void MoveTo(int newLeft, int newTop);
  // Centres the form on the screen.
  void Centre();

  // Shows the form; the first show after loading (or after an unload) runs
  // Load before the windows appear.
  void Show();
  // Loads the form like a first Show and makes its windows, but shows nothing:
  // for a run that has no window on the screen.
  void LoadHidden();
  // Shows the form modally: returns when it is hidden or unloaded.
  void ShowModal();
  void Hide();
  bool IsVisible() const { return visible_; }
  bool IsLoaded() const { return loaded_; }
  // An attempt to close (close box, system menu, Cancel): runs QueryUnload,
  // and when that allows it, Unload, then the host's windows go away.
  // True when the form was unloaded (or was not loaded); an attempt made
  // while one is already running is refused.
  bool Close();

  Control* Focused() const { return focused_; }
  Control* DefaultButton() const;
  Control* CancelButton() const;

  // The host and Control call these. FocusChanged raises LostFocus on the
  // control that had the focus and GotFocus on now (null: the focus left the
  // form); nothing when the focus does not move.
  void FocusChanged(Control* now);
  // Every control but except loses the default role.
  void ResetDefault(Control* except);

 protected:
  virtual void Load() {}
  // The close check: false refuses the close.
  virtual bool QueryUnload() { return true; }
  virtual void Unload() {}

 private:
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focused_ = nullptr;
  bool visible_ = false;
  bool loaded_ = false;
  bool hasWindows_ = false;  // HostShowForm ran and HostDestroyForm has not
  bool closing_ = false;
};
