// posix_host_internal.h: what the posix host's bodies (forms, message boxes, event loop) share.
#pragma once
#include "ui/control.h"

class Form;

// The form's windows now exist: its running timers count down from now.
void PosixFormOpened(Form& form);
// The form's windows are gone: its timers stop.
void PosixFormClosed(Form& form);
// A timer's enabled state or interval was set.
void PosixTimerChanged(Control& timer);
// Runs the posted events and timers due; false when nothing was there to do.
bool PosixWaitOnce();
void ResetPosixEventLoop();
void ResetPosixMessageBoxes();
