// posix_event_loop.h: the virtual clock of native builds, its timers and posted events, for the host and tests.
//
// Time moves only when a test (or a wait with a timer running) moves it. The
// clock knows its timers only by an opaque key and group: the host starts one
// for each running timer of a form that has windows, the form being its group.
#pragma once
#include <functional>

// Moves the virtual clock on, firing the running timers as their intervals
// pass, in time order.
void AdvanceVirtualClock(int milliseconds);
// Milliseconds since the last reset.
long long VirtualClockNow();

// Something that happens at the next PumpPendingEvents or WaitForEvents (the
// user's click during a wait, a peer's data): runs in order, once.
void PostHostEvent(std::function<void()> event);
// WaitForEvents calls that found nothing pending and no running timer: a real
// program would have blocked there for good.
int BlockedWaits();

// A tick of the timer key, called with that key.
typedef void (*ClockTick)(void* key);
// Runs the timer key of group, ticking every interval milliseconds from now.
// Starting a running timer again with its interval leaves its countdown alone;
// a new interval restarts it. Timers due at once tick in the order they started.
void StartClockTimer(void* key, const void* group, int interval, ClockTick tick);
void StopClockTimer(const void* key);
// Stops every timer of the group.
void StopClockTimers(const void* group);

// Runs the posted events and timers due; false when nothing was there to do.
bool PosixWaitOnce();
// Forgets the clock, its timers, posted events and sockets (ResetPosixHost calls it).
void ResetPosixEventLoop();
