// socket_posix_test.cpp: native waits with real sockets open: poll() blocks, and the virtual clock follows real time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/posix/posix_host.h"
#include "platform/event_loop.h"
#include "platform/socket_control.h"
#include "support/test_listener.h"
#include "ui/form.h"

namespace {

// The base Form is constructed before the member, so Add can already be called in the initializer.
// The reference gives tests direct access to the control.
class TimerForm : public Form {
 public:
  TimerForm() : Form("TimerForm"), timer(Add(kTimer, "SetTimeOut", nullptr, 0, 0, 0, 0)) {}
  Control& timer;
};

// Each test starts with a real loopback connection already established, so the waits it measures
// do not include connecting. The callbacks write to the shared log, which the tests read to learn
// what was delivered.
class SocketPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    SocketEvents events;
    events.DataArrival = [this] {
      SocketGetData(socket, &received);
      log.push_back("data " + received);
    };
    events.Close = [this] { log.push_back("close"); };
    socket = SocketCreate(events);
    ASSERT_TRUE(SocketConnect(socket, "127.0.0.1", std::to_string(listener.Port())));
    ASSERT_TRUE(listener.Accept());
    ASSERT_TRUE(PumpUntil([&] { return SocketState(socket) == kSocketConnected; }));
  }
  void TearDown() override {
    // The callbacks capture this, so the socket has to go before the fixture and its log are
    // destroyed.
    SocketDestroy(socket);
    ResetPosixHost();
  }

  // Measures with the steady clock, independent of the virtual one. The plain function pointer
  // accepts WaitForEvents by name but not a lambda with captures.
  long long RealMillisecondsOf(void (*wait)()) {
    auto start = std::chrono::steady_clock::now();
    wait();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  }

  TestListener listener;
  SocketId socket = 0;
  std::string received;
  std::vector<std::string> log;
};

TEST_F(SocketPosixTest, WaitBlocksUntilTheNetworkAndTheClockMovesByTheRealTime) {
  std::thread peer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    listener.Send("late");
  });
  long long real = RealMillisecondsOf(WaitForEvents);
  // The thread must be joined before it goes out of scope, since destroying a joinable std::thread
  // terminates the program.
  peer.join();
  EXPECT_EQ(log, std::vector<std::string>{"data late"});
  // The peer sends after 150 ms; the bound of 100 leaves room for the thread starting before the
  // measurement does.
  EXPECT_GE(real, 100);
  EXPECT_GE(VirtualClockNow(), 100);
  EXPECT_LE(VirtualClockNow(), real);
  EXPECT_EQ(BlockedWaits(), 0);
}

TEST_F(SocketPosixTest, TimerTicksInRealTimeWhileARealSocketWaitsAndJumpsWhenNoneDoes) {
  TimerForm form;
  std::vector<long long> ticks;
  form.timer.Timer = [&] { ticks.push_back(VirtualClockNow()); };
  form.timer.interval = 120;
  form.Show();
  form.timer.SetEnabled(true);
  EXPECT_GE(RealMillisecondsOf(WaitForEvents), 100);
  EXPECT_EQ(ticks, std::vector<long long>{120});

  // The peer's end stops the polling: with the socket closing, the clock jumps again.
  listener.CloseClient();
  while (log.empty()) WaitForEvents();
  EXPECT_EQ(log, std::vector<std::string>{"close"});
  EXPECT_EQ(SocketState(socket), kSocketClosing);
  // The loop above may have added ticks, so the next check counts from here. Each of the 50 waits
  // must deliver exactly one tick, which at an interval of 120 is 6000 ms of virtual time.
  size_t before = ticks.size();
  for (int i = 0; i < 50; ++i) WaitForEvents();
  EXPECT_EQ(ticks.size(), before + 50);
  form.timer.SetEnabled(false);
  WaitForEvents();  // nothing left to wait for: returns, counted, rather than spin or hang
  EXPECT_EQ(BlockedWaits(), 1);
}

}  // namespace
