// event_loop_posix.cpp: waits of native builds on a virtual clock: posted events and timers.
//
// Nothing here sleeps: a wait with a timer running jumps the clock to that
// timer's next tick, so a time-out of many seconds passes in no time.
#include "platform/event_loop.h"

#include <deque>
#include <vector>

#include "platform/posix/posix_host.h"
#include "platform/posix/posix_host_internal.h"
#include "ui/form.h"

namespace {

struct RunningTimer {
  Control* timer;
  long long due;
  int interval;
};

long long now = 0;
// Kept in the order the timers started, so timers due at once fire in that order.
std::vector<RunningTimer> running;
std::vector<Form*> openForms;
std::deque<std::function<void()>> posted;
int blockedWaits = 0;

bool IsOpen(const Form* form) {
  for (Form* open : openForms) {
    if (open == form) return true;
  }
  return false;
}

RunningTimer* FindRunning(const Control* timer) {
  for (RunningTimer& entry : running) {
    if (entry.timer == timer) return &entry;
  }
  return nullptr;
}

void StopTimer(const Control* timer) {
  for (size_t i = 0; i < running.size(); ++i) {
    if (running[i].timer == timer) {
      running.erase(running.begin() + i);
      return;
    }
  }
}

bool ShouldRun(const Control& timer) {
  return timer.kind == kTimer && timer.enabled && timer.interval > 0 && IsOpen(timer.form);
}

// Fires the earliest timer due at or before limit; false when none is.
bool FireNextDue(long long limit) {
  RunningTimer* next = nullptr;
  for (RunningTimer& entry : running) {
    if (entry.due <= limit && (next == nullptr || entry.due < next->due)) next = &entry;
  }
  if (next == nullptr) return false;
  if (next->due > now) now = next->due;
  // The next tick is scheduled before the handler runs: the handler may stop or
  // restart the timer, or wait (and so tick timers) itself.
  next->due += next->interval;
  Control* timer = next->timer;
  timer->RaiseTimer();
  return true;
}

bool RunPosted() {
  if (posted.empty()) return false;
  // Only what was posted before this call: an event that posts another does
  // not keep the pump busy for ever.
  size_t count = posted.size();
  for (size_t i = 0; i < count && !posted.empty(); ++i) {
    std::function<void()> event = std::move(posted.front());
    posted.pop_front();
    if (event) event();
  }
  return true;
}

}  // namespace

void PosixFormOpened(Form& form) {
  if (!IsOpen(&form)) openForms.push_back(&form);
  for (const std::unique_ptr<Control>& control : form.Controls()) {
    if (control->kind == kTimer) PosixTimerChanged(*control);
  }
}

void PosixFormClosed(Form& form) {
  for (size_t i = running.size(); i-- > 0;) {
    if (running[i].timer->form == &form) running.erase(running.begin() + i);
  }
  for (size_t i = 0; i < openForms.size(); ++i) {
    if (openForms[i] == &form) {
      openForms.erase(openForms.begin() + i);
      break;
    }
  }
}

void PosixTimerChanged(Control& timer) {
  if (!ShouldRun(timer)) {
    StopTimer(&timer);
    return;
  }
  RunningTimer* entry = FindRunning(&timer);
  // Enabling a running timer again leaves its countdown alone; a new interval restarts it.
  if (entry != nullptr && entry->interval == timer.interval) return;
  if (entry != nullptr) {
    entry->interval = timer.interval;
    entry->due = now + timer.interval;
    return;
  }
  running.push_back(RunningTimer{&timer, now + timer.interval, timer.interval});
}

bool PosixWaitOnce() {
  if (RunPosted()) return true;
  if (running.empty()) return false;
  long long earliest = running.front().due;
  for (const RunningTimer& entry : running) {
    if (entry.due < earliest) earliest = entry.due;
  }
  return FireNextDue(earliest);
}

void ResetPosixEventLoop() {
  now = 0;
  running.clear();
  openForms.clear();
  posted.clear();
  blockedWaits = 0;
}

void AdvanceVirtualClock(int milliseconds) {
  long long target = now + (milliseconds > 0 ? milliseconds : 0);
  while (FireNextDue(target)) {
  }
  if (now < target) now = target;
}

long long VirtualClockNow() { return now; }

void PostHostEvent(std::function<void()> event) { posted.push_back(std::move(event)); }

int BlockedWaits() { return blockedWaits; }

void PumpPendingEvents() { RunPosted(); }

void WaitForEvents() {
  if (!PosixWaitOnce()) ++blockedWaits;
}
