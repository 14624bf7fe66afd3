// control.h: one control of the form model: its properties in twips and its events.
//
// Properties are read directly and changed through the setters, which tell the
// form's host at once (so the real window follows every change), also
// before the form has windows: the host keeps what it cannot apply yet. Events
// are plain callables that the owning form binds to its member functions.
//
// The host reports the user's own changes (typing, a click that toggles a box or
// a list item) by storing the new state in the fields and raising the event, not
// through the setters, so no change is echoed back to the window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "transfer/window_parts.h"

class Form;

enum ControlKind {
  kLabel,
  kButton,
  kCheckBox,
  kTextBox,
  kListBox,
  kPictureBox,  // a drawing surface; may also hold controls
  kImage,       // shows a picture resource
  kFrame,       // a captioned group that holds controls
  kPanel,       // a plain container with a background colour (wizard pages)
  kLine,        // left/top is one end, left+width/top+height the other
  kTimer,
  kDriveList,
  kFolderList,
};

// Colours are 0x00BBGGRR; kColorDefault means the system's colour for the kind.
const uint32_t kColorDefault = 0xFFFFFFFFu;

struct FontSpec {
  std::string name = "Tahoma";
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// Which property changed, for the host.
enum ControlProperty : int {
  kPropPlacement,
  kPropCaption,
  kPropVisible,
  kPropEnabled,
  kPropValue,
  kPropColors,
  kPropFont,
  kPropDefault,
  kPropItems,
  kPropSelection,
  kPropPicture,
  kPropTimer,
  kPropPath,
};

typedef std::function<void()> EventHandler;
// button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in twips.
typedef std::function<void(int button, int shift, int x, int y)> MouseHandler;

class Control final : public WindowPart {
 public:
  Control(Form* form, Control* parent, ControlKind kind, const std::string& name);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form* form;
  Control* parent;  // the container, or null for the form itself
  ControlKind kind;
  std::string name;  // "cmdNext", "SetupStep(0)"

  int left = 0, top = 0, width = 0, height = 0;  // twips, in the parent
  std::string caption;  // the caption, or a text box's text
  bool visible = true;
  bool enabled = true;
  int value = 0;  // check box: 0 unchecked, 1 checked
  uint32_t backColor = kColorDefault;
  uint32_t foreColor = kColorDefault;
  FontSpec font;
  bool wordWrap = false;
  // A label sized to its text in its font: the Win32 host sets the width (kept
  // when wordWrap) and the height from the text whenever the caption or the
  // font changes. Native builds measure nothing and keep the design size.
  bool autoSize = false;
  // A label that acts as a link: Tab stops at it, and Space, Enter or its &
  // letter click it, as they press a button.
  bool isLink = false;
  bool isDefault = false;  // Enter presses it
  bool isCancel = false;   // Esc presses it
  int tabIndex = 0;        // order of Tab; set from creation order

  // List box, drive list, folder list.
  bool multiSelect = false;  // each click toggles an item
  std::vector<std::string> items;
  std::vector<bool> selected;
  std::vector<int32_t> itemData;
  int listIndex = -1;  // the focus item, -1 none
  std::string path;    // folder list: its folder; drive list: its drive ("c:")

  int pictureId = 0;     // image or picture box: the bitmap resource shown, 0 none
  bool stretch = false;  // image: the picture is stretched over the control
  int interval = 0;      // timer: milliseconds; runs while enabled and interval > 0

  EventHandler Click, DblClick, GotFocus, LostFocus, Change, Timer;
  MouseHandler MouseDown, MouseUp, MouseMove;

  void Move(int newLeft, int newTop, int newWidth, int newHeight);
  // A text box raises Change when its text becomes different.
  void SetCaption(const std::string& text);
  void SetVisible(bool on);
  // A timer starts or stops (notified as kPropTimer). Enabling a running timer
  // again does not restart its countdown; stopping and starting it does.
  void SetEnabled(bool on);
  // A check box (0 unchecked, 1 checked, 2 greyed; other values are ignored)
  // raises Click whenever the program sets a different value, as the toolkit
  // does; setting the value it already has raises nothing.
  void SetValue(int newValue);
  void SetColors(uint32_t back, uint32_t fore);
  void SetFont(const FontSpec& spec);
  void SetPicture(int id);
  // A timer's interval (negative counts as 0); a new interval restarts the
  // countdown of a running timer.
  void SetInterval(int milliseconds);
  // Moves the focus here (LostFocus on the old control, then GotFocus here).
  // Ignored for kinds that take no focus and for a control that is hidden or
  // disabled, itself or through a container.
  void SetFocus();
  bool CanTakeFocus() const;
  // Makes this button the form's default button (the others lose the role).
  void MakeDefault();

  // Lists: items, selected and itemData always have the same length. An index
  // outside the list is ignored. A list without multiSelect has at most one
  // selected item, the focus item.
  void AddItem(const std::string& text, int32_t data = 0);
  void ClearItems();
  void SetSelected(int index, bool on);
  // The focus item (-1 none); raises no Click.
  void SetListIndex(int index);
  int SelectedCount() const;
  // The user's click on an item: it becomes the focus item, is toggled (a
  // multiSelect list) or becomes the only selected one, and Click is raised.
  void ToggleItem(int index);
  // A drive or folder list raises Change when its path becomes different; the
  // caller checks beforehand that the folder exists.
  void SetPath(const std::string& newPath);

  // What the transfer engine sees of a control: a check box's state, a text
  // box's text, a timer's running.
  bool Checked() const override { return value != 0; }
  void SetChecked(bool on) override { SetValue(on ? 1 : 0); }
  std::string Text() const override { return caption; }
  void SetText(const std::string& text) override { SetCaption(text); }
  void SetRunning(bool on) override { SetEnabled(on); }

  // Effective visibility: this control and every container up to the form.
  bool IsShown() const;

  // Raising events (the host and tests call these; missing handlers are fine).
  void RaiseClick();
  void RaiseChange();
  void RaiseGotFocus();
  void RaiseLostFocus();
  void RaiseTimer();
  void RaiseMouse(const MouseHandler& handler, int button, int shift, int x, int y);

 private:
  void Changed(ControlProperty property);
};
