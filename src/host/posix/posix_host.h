// posix_host.h: the scripted user and the virtual clock behind forms, message boxes and waits in native builds.
//
// Native builds keep no windows: tests raise the model's events themselves and
// read its properties. What a user would do while the program waits on them
// (answer a message box, work in a modal form) is scripted in advance here;
// anything the program shows that was not scripted is recorded, so a test
// asserts that the records are empty. Time is a virtual clock that moves only
// when a test (or a wait with a timer running) moves it; a form's timers run on
// it while the form has windows (shown and not yet unloaded). The clock and the
// boxes are the platform's, brought along so that a test includes one header.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/posix/posix_event_loop.h"
#include "platform/posix/posix_message_boxes.h"
#include "ui/control.h"

class Form;

// What the user does while the next form is shown modally; scripts are used in
// order, one per HostRunModal. A form still shown when its script ends, or shown
// with no script left, is hidden as if cancelled and its name is recorded.
void PushModalScript(std::function<void(Form&)> script);
std::vector<std::string> UnexpectedModalForms();
int PendingModalScripts();

// The screen (default 1024 x 768 pixels at 15 twips per pixel both ways).
void SetHostScreen(int widthPixels, int heightPixels, double twipsPerPixelX,
                   double twipsPerPixelY);
// The size HostPictureSize reports for a picture (defaults: the program's own
// bitmaps 101 to 105); 0 x 0 removes it.
void SetHostPictureSize(int pictureId, int width, int height);

// HostRunProgram returns on HostQuitProgram, when nothing is left that could
// happen (no posted event, no running timer), or after a virtual day.
// True once HostQuitProgram was called.
bool HostQuitRequested();
// The control HostSetFocus was last called for (null after a reset or when its
// form was unloaded).
const Control* HostFocusedControl();
// How often HostControlChanged was called for this control and property.
int HostChangeCount(const Control& control, ControlProperty property);

// Forgets every script, record, timer and setting, the setup locks and the other
// setup's window among them: a fresh host for the next test.
void ResetPosixHost();
