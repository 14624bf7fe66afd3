// socket_script_test.cpp: the socket control against the scripted peer: connections, pieces, closes and time on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/posix/posix_host.h"
#include "platform/event_loop.h"
#include "platform/posix/posix_socket_script.h"
#include "platform/socket_control.h"
#include "ui/form.h"

namespace {

// Plays a socket against a scripted peer at scripted.test, port 80, and checks the order, virtual
// time and state of what follows. A test scripts the peer first, then connects a LoggedSocket,
// whose handlers append lines such as "300 connect". Starting an attempt or sending logs nothing
// by itself: events come while PumpPendingEvents or WaitForEvents runs, and RunOut repeats the
// wait until nothing is left. Peer scripts and the clock are shared by the whole process, so the
// fixture resets them around each test, and loops over cases reset them again.
const char kHost[] = "scripted.test";
const char kRequest[] = "GET /a HTTP/1.1\r\nHost: scripted.test\r\n\r\n";

// A socket whose events are logged with their virtual time; a DataArrival
// handler reads what came unless told to leave it.
struct LoggedSocket {
  SocketId id = 0;
  std::vector<std::string> log;
  // When false, the handler logs a bare "data" and leaves the bytes with the control.
  bool readOnArrival = true;
  std::string unread;

  LoggedSocket() {
    // The handlers capture this and read id when an event comes, so id may be filled in after
    // SocketCreate takes them. A copy or move of the object would leave them pointing at the old
    // one.
    SocketEvents events;
    events.Connect = [this] { Log("connect"); };
    events.DataArrival = [this] {
      if (!readOnArrival) {
        Log("data");
        return;
      }
      std::string bytes;
      // SocketGetData appends, so a fresh string is needed to log this piece alone.
      SocketGetData(id, &bytes);
      Log("data " + bytes);
    };
    events.Close = [this] { Log("close"); };
    id = SocketCreate(events);
  }
  ~LoggedSocket() { SocketDestroy(id); }
  void Log(const std::string& what) {
    log.push_back(std::to_string(VirtualClockNow()) + " " + what);
  }
};

class TimerForm : public Form {
 public:
  TimerForm() : Form("TimerForm"), timer(Add(kTimer, "SetTimeOut", nullptr, 0, 0, 0, 0)) {}
  Control& timer;
};

class SocketScriptTest : public ::testing::Test {
 protected:
  // Scripts, attempts and the clock outlive a test, so each one starts from a reset host at time
  // 0.
  void SetUp() override { ResetPosixHost(); }
  void TearDown() override { ResetPosixHost(); }

  // Waits until nothing more can happen (no timer runs in these cases).
  void RunOut() {
    // The count rises when a wait finds nothing to come, and that rise ends the loop. The limit of
    // 1000 keeps a script that goes on producing events from hanging the test.
    int blocked = BlockedWaits();
    for (int i = 0; i < 1000 && BlockedWaits() == blocked; ++i) WaitForEvents();
  }
};

typedef std::vector<std::string> Log;

TEST_F(SocketScriptTest, ConnectionStepsDecideTheAttemptOnlyWhileThePumpRuns) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing.
    void (*script)(SocketScript&);
    int state;
    Log log;
  } cases[] = {
      {"accept", [](SocketScript& s) { s.Accept(); }, kSocketConnected, {"0 connect"}},
      {"refuse", [](SocketScript& s) { s.Refuse(); }, kSocketError, {}},
      {"ignore", [](SocketScript& s) { s.IgnoreConnect(); }, kSocketConnecting, {}},
      {"no step left", [](SocketScript&) {}, kSocketError, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not per case; without this, steps and attempt counts would carry
    // over.
    ResetPosixHost();
    c.script(ScriptPeer(kHost, "80"));
    LoggedSocket socket;
    // The host without regard to case, the port by its number.
    ASSERT_TRUE(SocketConnect(socket.id, "Scripted.TEST", "080"));
    // Connect returning true means only that the attempt began; its outcome waits for the pump.
    EXPECT_EQ(SocketState(socket.id), kSocketConnecting);
    EXPECT_TRUE(socket.log.empty());
    PumpPendingEvents();
    EXPECT_EQ(SocketState(socket.id), c.state);
    EXPECT_EQ(socket.log, c.log);
    // An attempt counts whatever becomes of it, and is listed with local port 0 when none was set.
    // Only a connection made adds to Accepted.
    EXPECT_EQ(ScriptPeer(kHost, "80").Attempts(), 1);
    EXPECT_EQ(ScriptPeer(kHost, "80").AttemptLocalPorts(), std::vector<int>{0});
    EXPECT_EQ(ScriptPeer(kHost, "80").Accepted(), c.state == kSocketConnected ? 1 : 0);
  }
}

TEST_F(SocketScriptTest, RequestIsRecordedAndEachPieceIsOneDataArrival) {
  const std::string reply = "HTTP/1.1 200 OK\r\n\r\nbody";
  struct Case {
    // Offsets at which the reply is split. Of its 23 bytes, cuts at 4 and 20 make pieces of 4, 16
    // and 3 bytes; 0 and 99 fall outside.
    std::vector<size_t> cuts;
    Log log;
  } cases[] = {
      {{}, {"0 connect", "0 data " + reply}},
      {{17}, {"0 connect", "0 data HTTP/1.1 200 OK\r\n", "0 data \r\nbody"}},
      // Out of range, repeated and unordered cuts count once or not at all.
      {{0, 99, 20, 4, 4},
       {"0 connect", "0 data HTTP", "0 data /1.1 200 OK\r\n\r\nb", "0 data ody"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cuts.size());
    ResetPosixHost();
    ScriptPeer(kHost, "80").Accept().ExpectRequest().Reply(reply, c.cuts);
    LoggedSocket socket;
    ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
    PumpPendingEvents();
    // A request sent in two parts is one request; nothing answers it until the pump.
    std::string request = kRequest;
    // The first 10 bytes hold no blank line, so the peer's wait for a request goes on until the
    // second part ends it.
    ASSERT_TRUE(SocketSendData(socket.id, request.substr(0, 10)));
    ASSERT_TRUE(SocketSendData(socket.id, request.substr(10)));
    EXPECT_EQ(socket.log, Log{"0 connect"});
    RunOut();
    EXPECT_EQ(socket.log, c.log);
    EXPECT_EQ(ScriptPeer(kHost, "80").Requests(), std::vector<std::string>{kRequest});
    EXPECT_EQ(ScriptPeer(kHost, "80").StepsLeft(), 0);
  }
}

TEST_F(SocketScriptTest, DataLeftUnreadComesWithALaterGetData) {
  // With no ExpectRequest step the peer replies as soon as it has accepted, here in three pieces
  // of one byte.
  ScriptPeer(kHost, "80").Accept().Reply("abc", {1, 2});
  LoggedSocket socket;
  socket.readOnArrival = false;
  ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
  RunOut();
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(socket.log, (Log{"0 connect", "0 data", "0 data", "0 data"}));
  std::string bytes = "kept:";
  // One call takes all three waiting pieces and adds them after the text already in the string.
  // The next call finds nothing and leaves the string alone.
  SocketGetData(socket.id, &bytes);
  EXPECT_EQ(bytes, "kept:abc");
  SocketGetData(socket.id, &bytes);
  EXPECT_EQ(bytes, "kept:abc");
}

TEST_F(SocketScriptTest, PausesTakeVirtualTimeAndThePeerClosesAfterItsData) {
  // Pauses add up: accepted at 300, the request sent then, "a" at 300 + 1500 = 1800, "b" at 1800 +
  // 500 = 2300, and the close at 2300 behind the data.
  ScriptPeer(kHost, "80")
      .Pause(300)
      .Accept()
      .ExpectRequest()
      .Pause(1500)
      .Reply("a")
      .Pause(500)
      .Reply("b")
      .Close();
  LoggedSocket socket;
  ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
  // One wait moves the clock to 300 and connects; sending is possible only after that.
  WaitForEvents();
  ASSERT_EQ(SocketState(socket.id), kSocketConnected);
  ASSERT_TRUE(SocketSendData(socket.id, kRequest));
  RunOut();
  EXPECT_EQ(socket.log, (Log{"300 connect", "1800 data a", "2300 data b", "2300 close"}));
  // After the peer's close the socket stays in the closing state and refuses to send until
  // SocketClose ends it.
  EXPECT_EQ(SocketState(socket.id), kSocketClosing);
  EXPECT_FALSE(SocketSendData(socket.id, kRequest));
  SocketClose(socket.id);
  EXPECT_EQ(SocketState(socket.id), kSocketClosed);
}

TEST_F(SocketScriptTest, TimerTickComesBeforeADeliveryOfTheSameTime) {
  ScriptPeer(kHost, "80").Accept().ExpectRequest().Pause(2000).Reply("late");
  TimerForm form;
  form.timer.interval = 1000;
  form.Show();
  LoggedSocket socket;
  form.timer.Timer = [&] { socket.Log("tick"); };
  ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
  // Connecting and sending before the timer starts puts both at time 0, so the second tick and the
  // reply fall due together at 2000.
  PumpPendingEvents();
  ASSERT_TRUE(SocketSendData(socket.id, kRequest));
  form.timer.SetEnabled(true);
  // Each wait delivers one step: the tick at 1000, then the tick at 2000. The reply needs a third
  // wait, which does not move the clock.
  WaitForEvents();
  WaitForEvents();
  EXPECT_EQ(socket.log, (Log{"0 connect", "1000 tick", "2000 tick"}));
  WaitForEvents();
  EXPECT_EQ(socket.log.back(), "2000 data late");
}

TEST_F(SocketScriptTest, ClosedConnectionGetsNothingMoreAndTheNextAttemptTakesTheNextSegment) {
  // The first connection owns the steps up to Close. The second attempt begins at Pause(700), even
  // though the first segment was never played out.
  ScriptPeer(kHost, "80")
      .Accept()
      .ExpectRequest()
      .Pause(100)
      .Reply("for the closed connection")
      .Close()
      .Pause(700)
      .Accept()
      .ExpectRequest()
      .Reply("one", {1})
      .Reply("two");
  LoggedSocket socket;
  ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
  PumpPendingEvents();
  ASSERT_TRUE(SocketSendData(socket.id, kRequest));
  // Closing here drops the pending pause and reply, so the clock stays at 0 and the second attempt
  // connects at 700, not 800.
  SocketClose(socket.id);
  // Nothing of the closed connection is left to wait for: the clock stays.
  RunOut();
  EXPECT_EQ(VirtualClockNow(), 0);
  EXPECT_EQ(socket.log, Log{"0 connect"});

  socket.log.clear();
  ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
  RunOut();
  ASSERT_EQ(SocketState(socket.id), kSocketConnected);
  ASSERT_TRUE(SocketSendData(socket.id, kRequest));
  // No pause follows the second request, so a pump without waiting delivers all three pieces at
  // 700.
  PumpPendingEvents();
  EXPECT_EQ(socket.log, (Log{"700 connect", "700 data o", "700 data ne", "700 data two"}));
  EXPECT_EQ(ScriptPeer(kHost, "80").Requests(), (std::vector<std::string>{kRequest, kRequest}));
  // Requests and received bytes gather over all connections to the peer, including the one closed
  // before its reply.
  EXPECT_EQ(ScriptPeer(kHost, "80").Received(), std::string(kRequest) + kRequest);
  EXPECT_EQ(ScriptPeer(kHost, "80").Accepted(), 2);
}

TEST_F(SocketScriptTest, HandlerThatClosesItsSocketStopsTheRestOfThePieces) {
  ScriptPeer(kHost, "80").Accept().Reply("abcd", {1, 2, 3}).Close();
  int arrivals = 0;
  // Declared before the handler, which refers to it; SocketCreate fills it in before any event can
  // come.
  SocketId id = 0;
  SocketEvents events;
  events.DataArrival = [&] {
    ++arrivals;
    // Destroying the socket inside its own handler must drop the other three pieces and the close.
    // Its id then reads as closed.
    SocketDestroy(id);
  };
  id = SocketCreate(events);
  ASSERT_TRUE(SocketConnect(id, kHost, "80"));
  RunOut();
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(SocketState(id), kSocketClosed);
}

TEST_F(SocketScriptTest, LocalPortRulesRefuseOrFailAttemptsWithoutUsingSteps) {
  // Ports 1000 to 1002 are refused after 250 ms each, giving 250, 500 and 750. Port 1003 fails
  // inside SocketConnect and takes no time, so 1004 gets the single Accept step, still at 750.
  ScriptPeer(kHost, "80")
      .RefuseFromLocalPorts(1000, 1002, 250)
      .FailConnectFromLocalPorts(1003, 1003)
      .Accept();
  LoggedSocket socket;
  std::vector<std::string> outcomes;
  for (int port = 1000; port <= 1004; ++port) {
    ASSERT_TRUE(SocketSetLocalPort(socket.id, port));
    if (!SocketConnect(socket.id, kHost, "80")) {
      outcomes.push_back(std::to_string(port) + " raised");
      continue;
    }
    while (SocketState(socket.id) == kSocketConnecting) WaitForEvents();
    outcomes.push_back(std::to_string(port) + " " + std::to_string(SocketState(socket.id)) +
                       " at " + std::to_string(VirtualClockNow()));
    SocketClose(socket.id);
  }
  // The middle number is the socket state: 9 after a refusal, 7 when connected.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"1000 9 at 250", "1001 9 at 500", "1002 9 at 750",
                                                "1003 raised", "1004 7 at 750"}));
  // The attempt that failed at once is listed too, hence five attempts for one connection.
  EXPECT_EQ(ScriptPeer(kHost, "80").AttemptLocalPorts(),
            (std::vector<int>{1000, 1001, 1002, 1003, 1004}));
  EXPECT_EQ(ScriptPeer(kHost, "80").Attempts(), 5);
  EXPECT_EQ(ScriptPeer(kHost, "80").Accepted(), 1);
}

TEST_F(SocketScriptTest, FailSendMakesTheNextSendFailAndSendsNothing) {
  ScriptPeer(kHost, "80").Accept().FailSend().Accept().ExpectRequest().StaySilent();
  LoggedSocket socket;
  ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
  PumpPendingEvents();
  // The failed send puts the socket in the error state, and SocketClose must clear it before the
  // next attempt, which goes on to the second Accept.
  EXPECT_FALSE(SocketSendData(socket.id, kRequest));
  EXPECT_EQ(SocketState(socket.id), kSocketError);
  EXPECT_EQ(ScriptPeer(kHost, "80").Received(), "");

  SocketClose(socket.id);
  ASSERT_TRUE(SocketConnect(socket.id, kHost, "80"));
  PumpPendingEvents();
  EXPECT_TRUE(SocketSendData(socket.id, kRequest));
  // Silent: it reads on and answers nothing.
  EXPECT_TRUE(SocketSendData(socket.id, "more"));
  RunOut();
  EXPECT_EQ(SocketState(socket.id), kSocketConnected);
  // "more" is received but ends no request, so only the first one is listed.
  EXPECT_EQ(ScriptPeer(kHost, "80").Requests(), std::vector<std::string>{kRequest});
  EXPECT_EQ(ScriptPeer(kHost, "80").Received(), std::string(kRequest) + "more");
}

}  // namespace
