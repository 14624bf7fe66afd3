// host_windows_win32.h: the Win32 host's records of the windows it made for forms and controls.
//
// Only the host's own files include this. A form that has windows owns one
// FormWindow; each of its controls gets a ControlWindow (a timer has no window
// of its own, only an id for SetTimer on the form's window). The records go
// away before the windows are destroyed, so no message sent during the
// destruction reaches the model.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

struct ControlWindow {
  Control* control = nullptr;
  HWND window = 0;     // the control's window (HostWindowOf); 0 for a timer
  HWND groupBox = 0;   // a frame's captioned border, a child of window
  int id = 0;          // child id, unique in the form; also the timer's id
  bool timerRunning = false;
  int timerInterval = 0;
  bool mouseCaptured = false;
  bool doubleClicked = false;  // the press was a double click: its release gives DblClick
  std::vector<std::string> entries;  // a folder list's folder, a drive list's drive, per line
  std::vector<std::string> lineLabels;  // a drive list's volume name per line ("" none)
};

struct FormWindow {
  Form* form = nullptr;
  HWND window = 0;
  std::map<const Control*, ControlWindow> controls;
  int nextId = 1000;             // ids 1 and 2 are IDOK and IDCANCEL, sent by the dialog keys
  Control* pendingMnemonic = nullptr;  // a label or frame whose & letter was pressed
  // Per parent window: the last windowed and the last drawn-only child made, for stacking.
  std::map<HWND, HWND> lastWindowed;
  std::map<HWND, HWND> lastGraphical;
  // While this form runs modally: the windows it disabled and the one to activate after.
  bool modal = false;
  std::vector<HWND> disabledOwners;
  HWND activeBefore = 0;
};

// Lookups; null when there is none.
FormWindow* FindFormWindow(const Form* form);
FormWindow* FormOfWindow(HWND window);  // a form's top-level window
ControlWindow* FindControlWindow(const Control* control);
ControlWindow* ControlOfWindow(HWND window);  // a control's window or a frame's border
ControlWindow* ControlOfId(FormWindow& formWindow, int id);
FormWindow* FormOfControl(const Control* control);
// Every form that has windows, in the order they were made.
std::vector<FormWindow*> AllFormWindows();

// Making and unmaking records (form_windows_win32.cpp).
FormWindow* AddFormWindow(Form& form, HWND window);
void IndexWindow(HWND window, ControlWindow* record);
void RemoveFormWindow(const Form* form);

// Window classes: the form's top-level window and the plain container that
// panels, picture boxes and frames are made of; one procedure serves both.
const char* FormClassName();
const char* BoxClassName();
bool RegisterHostClasses();
// Gives the platform's message pump and boxes the host's routing (RegisterHostClasses does).
void LendMessageRouting();
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The taskbar button (taskbar_button_win32.cpp): Explorer's "TaskbarButtonCreated"
// message, let through to an elevated setup (RegisterHostClasses does), and
// the form window's answer to it: the last progress shown again.
UINT TaskbarButtonMessage();
void AllowTaskbarButtonMessage();
void TaskbarButtonCreated(HWND window);

// Control windows (control_windows_win32.cpp).
bool CreateControlWindow(FormWindow& formWindow, Control& control);
void ApplyControlChange(FormWindow& formWindow, ControlWindow& record, ControlProperty property);
void UpdateTimer(FormWindow& formWindow, ControlWindow& record);
// A line's two ends in pixels, relative to its window.
void LineEnds(const Control& line, POINT* from, POINT* to);
// Subclasses a standard control so that focus and mouse reach the model.
void WatchControlWindow(HWND window);

// Notifications and painting (control_events_win32.cpp).
LRESULT HandleCommand(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT HandleControlColor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool HandleDrawItem(const DRAWITEMSTRUCT* item);
// Mouse on a control window: MouseDown/Up/Move, and for windows that make no
// Click of their own (labels, images, containers) the Click after the release.
void HandleMouse(ControlWindow& record, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                 bool makesClick);
void FillBackground(const Control* control, const Form& form, HDC dc, const RECT& area);
// The colour a control's area shows: its own, else its container's, up to the
// form's; CLR_INVALID when all are the system's default.
COLORREF EffectiveBackColor(const Control* control, const Form& form);

// Lists (lists_win32.cpp).
void FillList(ControlWindow& record);
void ShowListSelection(ControlWindow& record);
void ReadListSelection(ControlWindow& record);
void FillDriveList(ControlWindow& record);
void FillFolderList(ControlWindow& record);
// The folder list's selected line is another folder than its path (Enter opens it).
bool FolderLineToOpen(const ControlWindow& record);
// Makes the selected line's folder the list's path and shows it; false when
// that is the path already. The caller raises Change.
bool OpenSelectedFolder(ControlWindow& record);
// Draws a line of an owner-drawn folder or drive list; false for other controls.
bool DrawListLine(const DRAWITEMSTRUCT* item);
// Draws a link label's button: its text as the model styles it, and the focus
// around it; false for other controls (link_labels_win32.cpp).
bool DrawLinkLabel(const DRAWITEMSTRUCT* item);

// Focus and keys (keyboard_win32.cpp).
// The displayed default button: the focused push button, else the model's default.
void ShowDefaultRole(FormWindow& formWindow);
// Focus landed on the form or a container: give it to the model's focused
// control, or to the next one in tab order that can take it.
void RestoreFocus(FormWindow& formWindow);
// The control that had the focus went away (hidden or disabled).
void MoveFocusFrom(FormWindow& formWindow, Control& control);
LRESULT HandleDefaultId(FormWindow& formWindow);
void HandleNextControl(FormWindow& formWindow, WPARAM wParam, LPARAM lParam);
void PressCancel(FormWindow& formWindow);
// Dispatches one message, through the dialog keys of the form it is for.
void DispatchHostMessage(MSG& message);

// Fonts and brushes (fonts_win32.cpp); pictures and the density (screen_win32.cpp).
HFONT FontFor(const FontSpec& spec);
HBRUSH BrushFor(COLORREF color);
void FreeFontsAndBrushes();
HBITMAP PictureBitmap(int pictureId);

// Twips and pixels at the display's density.
int PixelsX(int twips);
int PixelsY(int twips);
int TwipsX(int pixels);
int TwipsY(int pixels);

// Message loops (message_loops_win32.cpp).
// The program loop's end was asked for.
bool HostQuitPending();
// A modal form's owners take input again.
void ReleaseOwners(FormWindow& formWindow);
