// event_loop_posix.cpp: waits of native builds on a virtual clock: posted events, timers, sockets.
//
// Without real sockets nothing here sleeps: a wait jumps the clock to the next
// timer tick or scripted peer's delivery, so a time-out of many seconds passes
// in no time. With real sockets open a wait blocks in poll() until the network
// reports something or the next tick is due, and the clock moves on by the real
// time that passed, so a time-out against a real peer takes real seconds.
#include "platform/event_loop.h"

#include <errno.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <deque>
#include <vector>

#include "platform/posix/posix_event_loop.h"
#include "platform/posix/posix_socket_internal.h"

namespace {

struct RunningTimer {
  void* key;
  const void* group;
  long long due;
  int interval;
  ClockTick tick;
};

long long now = 0;
// Kept in the order the timers started, so timers due at once fire in that order.
std::vector<RunningTimer> running;
std::deque<std::function<void()>> posted;
int blockedWaits = 0;

RunningTimer* FindRunning(const void* key) {
  for (RunningTimer& entry : running) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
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
  void* key = next->key;
  next->tick(key);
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

bool EarliestTimer(long long* due) {
  if (running.empty()) return false;
  *due = running.front().due;
  for (const RunningTimer& entry : running) {
    if (entry.due < *due) *due = entry.due;
  }
  return true;
}

// Polls the real sockets for up to timeout real milliseconds (-1: no limit);
// the number of ready sockets, 0 after the time-out, -1 on failure.
int PollSockets(SocketPoll& sockets, int timeout, long long* elapsed) {
  auto start = std::chrono::steady_clock::now();
  int ready;
  for (;;) {
    int left = timeout;
    if (timeout > 0) {
      long long spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
      left = spent >= timeout ? 0 : timeout - static_cast<int>(spent);
    }
    ready = poll(sockets.fds.data(), static_cast<nfds_t>(sockets.fds.size()), left);
    if (ready >= 0 || errno != EINTR) break;
  }
  *elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - start)
                 .count();
  return ready;
}

}  // namespace

void StartClockTimer(void* key, const void* group, int interval, ClockTick tick) {
  RunningTimer* entry = FindRunning(key);
  if (entry != nullptr && entry->interval == interval) return;
  if (entry != nullptr) {
    entry->interval = interval;
    entry->due = now + interval;
    return;
  }
  running.push_back(RunningTimer{key, group, now + interval, interval, tick});
}

void StopClockTimer(const void* key) {
  for (size_t i = 0; i < running.size(); ++i) {
    if (running[i].key == key) {
      running.erase(running.begin() + i);
      return;
    }
  }
}

void StopClockTimers(const void* group) {
  for (size_t i = running.size(); i-- > 0;) {
    if (running[i].group == group) running.erase(running.begin() + i);
  }
}

bool PosixWaitOnce() {
  if (RunPosted()) return true;
  if (PosixRunSocketDeliveries(now)) return true;
  long long timerDue = 0, deliveryDue = 0;
  bool timer = EarliestTimer(&timerDue);
  bool delivery = PosixNextSocketDelivery(&deliveryDue);
  long long due = timer && delivery ? (timerDue < deliveryDue ? timerDue : deliveryDue)
                  : timer           ? timerDue
                                    : deliveryDue;
  SocketPoll sockets;
  PosixCollectSocketPoll(&sockets);
  if (!sockets.fds.empty()) {
    int timeout = -1;
    if (timer || delivery) {
      long long wait = due > now ? due - now : 0;
      timeout = wait > INT_MAX ? INT_MAX : static_cast<int>(wait);
    }
    long long elapsed = 0;
    int ready = PollSockets(sockets, timeout, &elapsed);
    if (ready > 0) {
      AdvanceVirtualClock(static_cast<int>(elapsed < INT_MAX ? elapsed : INT_MAX));
      PosixHandleSocketPoll(sockets);
      return true;
    }
    // Failing without a limit would fail again at once: return rather than spin.
    if (ready < 0 && timeout < 0) return false;
  }
  if (!timer && !delivery) return false;
  // At one time a timer's tick comes before a delivery.
  if (timer && timerDue <= due) return FireNextDue(timerDue);
  if (due > now) now = due;
  return PosixRunSocketDeliveries(now);
}

void ResetPosixEventLoop() {
  ResetPosixSockets();
  now = 0;
  running.clear();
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

void PumpPendingEvents() {
  RunPosted();
  PosixRunSocketDeliveries(now);
  SocketPoll sockets;
  PosixCollectSocketPoll(&sockets);
  long long elapsed = 0;
  if (!sockets.fds.empty() && PollSockets(sockets, 0, &elapsed) > 0) PosixHandleSocketPoll(sockets);
}

void WaitForEvents() {
  if (!PosixWaitOnce()) ++blockedWaits;
}

void PauseHandlingEvents(int) { PumpPendingEvents(); }
