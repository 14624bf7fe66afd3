// form_timers_posix.cpp: the timers of forms that have windows, run on the virtual clock of native builds.
#include <memory>
#include <vector>

#include "host/posix/posix_host_internal.h"
#include "platform/posix/posix_event_loop.h"
#include "ui/form.h"

namespace {

std::vector<Form*> openForms;

bool IsOpen(const Form* form) {
  for (Form* open : openForms) {
    if (open == form) return true;
  }
  return false;
}

bool ShouldRun(const Control& timer) {
  return timer.kind == kTimer && timer.enabled && timer.interval > 0 && IsOpen(timer.form);
}

void TickTimer(void* key) { static_cast<Control*>(key)->RaiseTimer(); }

}  // namespace

void PosixFormOpened(Form& form) {
  if (!IsOpen(&form)) openForms.push_back(&form);
  for (const std::unique_ptr<Control>& control : form.Controls()) {
    if (control->kind == kTimer) PosixTimerChanged(*control);
  }
}

void PosixFormClosed(Form& form) {
  StopClockTimers(&form);
  for (size_t i = 0; i < openForms.size(); ++i) {
    if (openForms[i] == &form) {
      openForms.erase(openForms.begin() + i);
      break;
    }
  }
}

void PosixTimerChanged(Control& timer) {
  if (!ShouldRun(timer)) {
    StopClockTimer(&timer);
    return;
  }
  StartClockTimer(&timer, timer.form, timer.interval, TickTimer);
}

void ForgetOpenForms() { openForms.clear(); }
