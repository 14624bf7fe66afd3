// form_host.h: the host's side of the form model: windows, focus, screen and pictures.
//
// host/win32/ renders each form into real windows and controls and turns Win32
// notifications into the model's events; host/posix/ keeps no windows and lets
// tests raise events themselves. The body is chosen at link time.
#pragma once
#include <string>

// The form model's types, declared only: the model calls its host through
// this header, and the host (the bodies) is what knows the model whole.
class Control;
class Form;
enum ControlProperty : int;

// Creates (first call) and shows the form's windows.
void HostShowForm(Form& form);
// Creates the form's windows (first call) and leaves them hidden: its timers
// and sockets work while nothing is on the screen.
void HostCreateFormHidden(Form& form);
// Runs a nested message loop until the form is hidden or unloaded.
void HostRunModal(Form& form);
void HostHideForm(Form& form);
// Destroys the form's windows.
void HostDestroyForm(Form& form);
// The form's caption, position or size changed.
void HostFormChanged(Form& form);
// A control's property changed: the window follows at once.
void HostControlChanged(Control& control, ControlProperty property);
// Moves the keyboard focus to the control.
void HostSetFocus(Control& control);

// The screen's size in twips and its twips per pixel (15 at 96 dots per inch).
int HostScreenWidthTwips();
int HostScreenHeightTwips();
double HostTwipsPerPixelX();
double HostTwipsPerPixelY();

// Size in pixels of a bitmap resource; false when there is none.
bool HostPictureSize(int pictureId, int* width, int* height);

// Ends the program's message loop: the process exits once the handler returns.
void HostQuitProgram();
// The program's message loop; returns when HostQuitProgram was called.
void HostRunProgram();
