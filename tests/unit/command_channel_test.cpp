// command_channel_test.cpp: connecting with local-port retries, sending, the 20-tick time-out and the socket's events, against the scripted peer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/posix/posix_host.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/posix/posix_socket_script.h"
#include "support/test_world.h"
#include "transfer/command_channel.h"
#include "ui/form.h"

using std::string;

namespace {

const char* const kRequest = "GET / HTTP/1.1\r\nHost: peer.test\r\n\r\n";
// The blank line at the end is what the fixture's DataArrival takes as the end of a reply.
const char* const kReply = "HTTP/1.1 200 OK\r\n\r\n";

// A shown window with the wait's timer, and a second timer a test may use to
// act in the middle of a wait.
class ChannelWindow : public Form {
 public:
  // Both timers start disabled, so nothing ticks outside a wait. At an interval of 1000 ms, 20
  // ticks make the 20000 ms that the tests expect. The two pointers refer to controls added to
  // this form, so they must not be used after it is gone.
  ChannelWindow() : Form("ChannelWindow") {
    SetTimeOut = &Add(kTimer, "SetTimeOut", nullptr, 0, 0, 0, 0);
    SetTimeOut->interval = 1000;
    SetTimeOut->enabled = false;
    Meanwhile = &Add(kTimer, "Meanwhile", nullptr, 0, 0, 0, 0);
    Meanwhile->enabled = false;
  }
  Control* SetTimeOut;
  Control* Meanwhile;
};

// Ties the channel to a window, the scripted peer and the virtual clock. ConnectForHTTPRequest and
// SendCommand wait while the host delivers events; the socket's handlers and the timer's handler
// work on the same t_, and a wait ends with a completed command, a closed socket or the 20th tick.
// Time is the host's virtual clock, so the tests can compare exact milliseconds.
class CommandChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset also puts the virtual clock at 0, which lets the tests compare it with absolute
    // times.
    ResetPosixHost();
    window_ = std::make_unique<ChannelWindow>();
    window_->Show();
    // t_ holds plain pointers to the timer and to canceled_, so the window has to exist before
    // this.
    t_.SetTimeOut = window_->SetTimeOut;
    t_.SetupCanceled = &canceled_;
    window_->SetTimeOut->Timer = [this] { SetTimeOutTick(t_); };
    // A stand-in for reply reception: a reply is complete at its blank line.
    SocketEvents events;
    events.Connect = [this] { SockConnect(t_); };
    events.DataArrival = [this] {
      // Each arriving piece sets the count back, so the limit is 20 ticks of silence and not 20
      // ticks for the whole reply.
      t_.TimeOutTicks = 0;
      SocketGetData(t_.Sock, &t_.ReceiveBuffer);
      if (t_.ReceiveBuffer.find("\r\n\r\n") != string::npos) t_.CommandComplete = true;
    };
    events.Close = [this] { SockClose(t_); };
    t_.Sock = SocketCreate(events);
  }
  void TearDown() override {
    // A box that was not announced, or one announced but never shown, fails the test here.
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    EXPECT_TRUE(PendingMessageBoxes().empty());
    // The socket goes before the window, because its handlers use t_, which points at the window's
    // timer.
    SocketDestroy(t_.Sock);
    window_.reset();
    ResetPosixHost();
  }

  // After every call the timer is off and the flags are as outside a wait.
  void ExpectQuiet() {
    EXPECT_FALSE(window_->SetTimeOut->enabled);
    // A count left over would start the next wait part of the way to its time-out, and a flag left
    // set would end that wait at once.
    EXPECT_EQ(0, t_.TimeOutTicks);
    EXPECT_FALSE(t_.CommandComplete);
  }

  // Runs something in the middle of a wait, after the given virtual time.
  void Meanwhile(int milliseconds, std::function<void()> action) {
    // The action is captured by value because it runs after this method has returned, during the
    // wait that the test starts next.
    window_->Meanwhile->Timer = [this, action] {
      // The timer repeats, so it is switched off first to run the action once.
      window_->Meanwhile->SetEnabled(false);
      action();
    };
    window_->Meanwhile->SetInterval(milliseconds);
    window_->Meanwhile->SetEnabled(true);
  }

  std::unique_ptr<ChannelWindow> window_;
  TransferState t_;
  bool canceled_ = false;
};

TEST_F(CommandChannelTest, ConnectsFromPort1000AndSendsTheRequestWhole) {
  SocketScript& peer = ScriptPeer("peer.test", "8080");
  // The reply comes late: the Connect event must not end the request's wait early.
  peer.Accept().ExpectRequest().Pause(5000).Reply(kReply);
  // Connecting must clear this, or it would stand in front of the next reply.
  t_.ReceiveBuffer = "left from before";
  ASSERT_TRUE(ConnectForHTTPRequest(t_, "peer.test:8080"));
  EXPECT_EQ(kSocketConnected, SocketState(t_.Sock));
  EXPECT_EQ(std::vector<int>{1000}, peer.AttemptLocalPorts());
  EXPECT_EQ("", t_.ReceiveBuffer);
  ExpectQuiet();

  EXPECT_EQ(kCommandCompleted, SendCommand(t_, kRequest));
  EXPECT_EQ(std::vector<string>{kRequest}, peer.Requests());
  EXPECT_EQ(kReply, t_.ReceiveBuffer);
  EXPECT_GE(VirtualClockNow(), 5000);
  ExpectQuiet();

  CloseConnection(t_);
  EXPECT_EQ(kSocketClosed, SocketState(t_.Sock));
}

TEST_F(CommandChannelTest, HostWithoutPortGoesToPort80) {
  ScriptPeer("peer.test", "80").Accept();
  EXPECT_TRUE(ConnectForHTTPRequest(t_, "peer.test"));
  // Asking again for the same host and port returns the same script, so the count shows that the
  // connection went to port 80.
  EXPECT_EQ(1, ScriptPeer("peer.test", "80").Accepted());
}

TEST_F(CommandChannelTest, RefusedAttemptsMoveUpThePortsForTwentyTicks) {
  // Each attempt is refused a second after it starts.
  SocketScript& peer = ScriptPeer("peer.test", "80");
  // Ports 1000 to 32767 are refused, each 1000 ms after its attempt. An attempt thus takes one
  // tick, and 20 ticks cover ports 1000 to 1019.
  peer.RefuseFromLocalPorts(1000, 32767, 1000);
  EXPECT_FALSE(ConnectForHTTPRequest(t_, "peer.test"));
  std::vector<int> ports = peer.AttemptLocalPorts();
  ASSERT_EQ(20u, ports.size());
  for (size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(1000 + static_cast<int>(i), ports[i]);
  EXPECT_EQ(20000, VirtualClockNow());
  // Unlike a time-out in SendCommand, a failed connect shows no box and reports through its return
  // value alone.
  EXPECT_TRUE(ShownMessageBoxes().empty());
  ExpectQuiet();
}

TEST_F(CommandChannelTest, RefusalsShareOneCountWithTheAttemptThatSucceeds) {
  // Refused after 15 s, then the next port is taken at once: the 20 ticks are not restarted.
  SocketScript& peer = ScriptPeer("peer.test", "80");
  // Port 1000 uses up 15 ticks and leaves 5 for port 1001: 15000 + 5000 = 20000. A restarted count
  // would end at 35000.
  peer.RefuseFromLocalPorts(1000, 1000, 15000).IgnoreConnect();
  EXPECT_FALSE(ConnectForHTTPRequest(t_, "peer.test"));
  EXPECT_EQ((std::vector<int>{1000, 1001}), peer.AttemptLocalPorts());
  EXPECT_EQ(20000, VirtualClockNow());
  ExpectQuiet();
}

TEST_F(CommandChannelTest, ConnectErrorsRetryWithoutWaiting) {
  struct Case {
    const char* name;
    // Attempts start at port 1000, so failures through 1004 make 5 and the sixth attempt takes
    // 1005. Failures through 32767 make 32767 - 1000 + 1 = 31768 attempts, and then no port is
    // left to try.
    int lastFailing;
    bool connected;
    size_t attempts;
  };
  const Case cases[] = {
      {"five ports in use, the sixth connects", 1004, true, 6},
      {"every port up to 32767 fails", 32767, false, 31768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    window_->Show();
    SocketScript& peer = ScriptPeer("peer.test", "80");
    peer.FailConnectFromLocalPorts(1000, c.lastFailing).Accept();
    EXPECT_EQ(c.connected, ConnectForHTTPRequest(t_, "peer.test"));
    std::vector<int> ports = peer.AttemptLocalPorts();
    // ASSERT and not EXPECT, because ports.back() on an empty list is undefined.
    ASSERT_EQ(c.attempts, ports.size());
    EXPECT_EQ(1000 + static_cast<int>(c.attempts) - 1, ports.back());
    // A connect error is known at once, so the next port is tried without the clock moving, while
    // a refusal arrives later as an event.
    EXPECT_EQ(0, VirtualClockNow());
    ExpectQuiet();
    CloseConnection(t_);
  }
}

TEST_F(CommandChannelTest, ConnectErrorsThatTakeTimeShareTheTwentyTicks) {
  // Every port fails at once, each failure taking a second: the ticks that
  // came between the attempts end the call as they end refused ones.
  std::function<void()> slowFailure = [&] {
    AdvanceVirtualClock(1000);
    // The posted copy refers to the local slowFailure by reference, so none may run after the test
    // body has ended. The reset on the last line sees to that; an ASSERT in this test would leave
    // before it.
    PostHostEvent(slowFailure);
  };
  PostHostEvent(slowFailure);
  SocketScript& peer = ScriptPeer("peer.test", "80");
  peer.FailConnectFromLocalPorts(1000, 32767);
  EXPECT_FALSE(ConnectForHTTPRequest(t_, "peer.test"));
  // At one failure a second the 20 ticks allow 20 attempts, long before the ports run out.
  EXPECT_EQ(20u, peer.AttemptLocalPorts().size());
  EXPECT_EQ(20000, VirtualClockNow());
  EXPECT_TRUE(ShownMessageBoxes().empty());
  ExpectQuiet();
  ResetPosixHost();  // drops the failure that posts itself
}

TEST_F(CommandChannelTest, NoAnswerToTheConnectEndsSilentlyAfterTwentyTicks) {
  // The socket gets no event at all, so the timer alone ends this wait.
  ScriptPeer("peer.test", "80").IgnoreConnect();
  EXPECT_FALSE(ConnectForHTTPRequest(t_, "peer.test"));
  EXPECT_EQ(20000, VirtualClockNow());
  EXPECT_TRUE(ShownMessageBoxes().empty());
  ExpectQuiet();
}

TEST_F(CommandChannelTest, TwentyTicksOfSilenceTimeOut) {
  // Pieces at 15, 30 and 45 seconds succeed because the count never gets beyond 15 before one sets
  // it back. In the last row the tick and the reply fall on the same millisecond and the tick
  // wins, so the command counts as timed out.
  struct Case {
    const char* name;
    std::vector<int> pauses;  // before each piece; the last piece completes the reply
    bool timedOut;
    long long endsAt;
  };
  const Case cases[] = {
      {"no reply at all", {}, true, 20000},
      {"pieces 15 s apart: every piece restarts the count", {15000, 15000, 15000}, false, 45000},
      {"the reply lands with the 20th tick", {20000}, true, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    window_->Show();
    SocketScript& peer = ScriptPeer("peer.test", "80");
    peer.Accept().ExpectRequest();
    for (size_t i = 0; i < c.pauses.size(); ++i) {
      peer.Pause(c.pauses[i]);
      // Only the last piece holds the blank line; an x restarts the count without completing the
      // reply.
      peer.Reply(i + 1 == c.pauses.size() ? "\r\n\r\n" : "x");
    }
    peer.StaySilent();
    // The answer is queued beforehand, since the box comes up inside SendCommand.
    if (c.timedOut) ExpectMessageBox("Operation timed out", kBoxOk, kAnswerOk);
    ASSERT_TRUE(ConnectForHTTPRequest(t_, "peer.test"));
    long long sentAt = VirtualClockNow();
    EXPECT_EQ(c.timedOut ? kCommandUnfinished : kCommandCompleted, SendCommand(t_, kRequest));
    EXPECT_EQ(c.endsAt, VirtualClockNow() - sentAt);
    EXPECT_TRUE(PendingMessageBoxes().empty());
    ExpectQuiet();
    CloseConnection(t_);
  }
}

TEST_F(CommandChannelTest, RefusedSendIsReportedWithoutWaiting) {
  ScriptPeer("peer.test", "80").Accept().FailSend();
  ASSERT_TRUE(ConnectForHTTPRequest(t_, "peer.test"));
  long long before = VirtualClockNow();
  EXPECT_EQ(kCommandNotSent, SendCommand(t_, kRequest));
  EXPECT_EQ(before, VirtualClockNow());
  ExpectQuiet();
}

TEST_F(CommandChannelTest, PeerCloseEndsTheWaitAndClosesTheNamedFile) {
  string file = FreshTestFolder() + "body.bin";
  t_.CloseFileNumber = OpenFileHandle(file, kOpenOrCreate, kShareNone);
  ASSERT_NE(kNoFile, t_.CloseFileNumber);
  // Two fields now name the same open file. The close handler has to set both to kNoFile, or a
  // later step could use a handle that is already closed.
  t_.Body.FileNumber = t_.CloseFileNumber;
  // Without a blank line DataArrival never marks the reply complete, so the peer's close is what
  // ends the wait. It counts as completed, as HTTP lets a body end with its connection.
  ScriptPeer("peer.test", "80").Accept().ExpectRequest().Reply("body without a blank line").Close();
  ASSERT_TRUE(ConnectForHTTPRequest(t_, "peer.test"));
  EXPECT_EQ(kCommandCompleted, SendCommand(t_, kRequest));
  EXPECT_EQ(kNoFile, t_.CloseFileNumber);
  EXPECT_EQ(kNoFile, t_.Body.FileNumber);
  // Only a closed file can be opened without sharing again.
  FileOwner again(OpenFileHandle(file, kOpenForRead, kShareNone));
  EXPECT_TRUE(again.IsOpen());
  EXPECT_FALSE(ConnectionStaysOpen(t_));
  ExpectQuiet();
}

TEST_F(CommandChannelTest, EventsQueuedBehindAReplyAreTakenBeforeTheNextRequest) {
  struct Case {
    const char* name;
    bool closeAfterReply;
    bool open;
  };
  const Case cases[] = {{"server keeps the connection", false, true},
                        {"server closes right after its reply", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    window_->Show();
    SocketScript& peer = ScriptPeer("peer.test", "80");
    peer.Accept().ExpectRequest().Reply(kReply);
    if (c.closeAfterReply) peer.Close();
    ASSERT_TRUE(ConnectForHTTPRequest(t_, "peer.test"));
    EXPECT_EQ(kCommandCompleted, SendCommand(t_, kRequest));
    // SendCommand returns as soon as the reply is complete, when the peer's close may still be
    // queued. ConnectionStaysOpen takes such events before it answers, or the next request would
    // go out on a closed connection.
    EXPECT_EQ(c.open, ConnectionStaysOpen(t_));
    ExpectQuiet();
    CloseConnection(t_);
  }
}

TEST_F(CommandChannelTest, WaitsEndWhenTheWindowClosedTheSocketAfterACancel) {
  // What the unload handler does once the user closed the canceled window.
  auto unload = [this] {
    canceled_ = true;
    CloseConnection(t_);
  };
  SocketScript& peer = ScriptPeer("peer.test", "80");
  // The steps are used in order: IgnoreConnect serves the first connect and Accept the second one
  // below.
  peer.IgnoreConnect().Accept().ExpectRequest().StaySilent();

  // Armed before the call, which returns only when its wait is over. Ending at 5000 ms and not at
  // 20000 shows that the cancel ended the wait and that no further port was tried.
  Meanwhile(5000, unload);
  EXPECT_FALSE(ConnectForHTTPRequest(t_, "peer.test"));
  EXPECT_EQ(5000, VirtualClockNow());
  ExpectQuiet();

  // t_.SetupCanceled points at this flag, so it is cleared to let the second connect start as one
  // not canceled.
  canceled_ = false;
  ASSERT_TRUE(ConnectForHTTPRequest(t_, "peer.test"));
  long long sentAt = VirtualClockNow();
  Meanwhile(3000, unload);
  // A close from this side leaves the command unfinished, whereas a close by the peer completes
  // it, and no time-out box appears.
  EXPECT_EQ(kCommandUnfinished, SendCommand(t_, kRequest));
  EXPECT_EQ(3000, VirtualClockNow() - sentAt);
  EXPECT_TRUE(ShownMessageBoxes().empty());
  ExpectQuiet();
}

}  // namespace
