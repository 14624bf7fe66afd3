// test_listener.h: a TCP peer on 127.0.0.1 that a test runs itself, for the socket control's cases on a real network.
//
// Everything runs on the test's own thread: the system completes a handshake
// for a listening socket without it, so a test connects, then accepts. Waits
// are bounded in real milliseconds; a failure returns false, 0 or "".
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/event_loop.h"

class TestListener {
 public:
  // Listens on a free port of 127.0.0.1.
  TestListener();
  ~TestListener();
  TestListener(const TestListener&) = delete;
  TestListener& operator=(const TestListener&) = delete;

  // 0 when no port could be opened.
  int Port() const;
  // Takes the next connection (closing one taken before); false when none
  // came within the time.
  bool Accept(int timeoutMs = 5000);
  // The local port the accepted client connected from; 0 before Accept.
  int ClientPort() const;
  // What the client sent and has come, waiting up to the time for the first
  // byte; "" when nothing came or the client closed.
  std::string Receive(int timeoutMs);
  // Sends bytes to the client as the network takes them, for up to the time;
  // the number of bytes sent.
  size_t Send(const std::string& bytes, int timeoutMs = 5000);
  // Closes the accepted connection (the client sees the end of its data).
  void CloseClient();
  // Stops listening: connections to Port() are refused from now on.
  void StopListening();

  struct Sockets;

 private:
  std::unique_ptr<Sockets> sockets_;
};

// Pumps the thread's events until done() holds or the real time is up;
// whether done() held.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    PumpPendingEvents();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
