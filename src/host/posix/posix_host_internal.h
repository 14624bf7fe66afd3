// posix_host_internal.h: what the posix host's bodies (forms and their timers) share.
#pragma once
#include "ui/control.h"

class Form;

// The form's windows now exist: its running timers count down from now.
void PosixFormOpened(Form& form);
// The form's windows are gone: its timers stop.
void PosixFormClosed(Form& form);
// A timer's enabled state or interval was set.
void PosixTimerChanged(Control& timer);
// No form has windows any more (ResetPosixHost).
void ForgetOpenForms();
