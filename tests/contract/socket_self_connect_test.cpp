// socket_self_connect_test.cpp: a connect that meets itself on a free loopback port is a refused attempt, not a connection.
#include <gtest/gtest.h>

#include <string>

#include "platform/event_loop.h"
#include "platform/socket_control.h"
#include "support/test_listener.h"
#include "transfer/command_channel.h"
#include "ui/form.h"

namespace {

// A port of 127.0.0.1 that is free once its listener closes.
int FreePort() {
  TestListener listener;
  return listener.Port();
}

// A free port the engine's walk of local ports from 1000 upward reaches within
// a few dozen attempts; 0 when none is free.
int FreeLowPort() {
  for (int port = 1020; port < 1100; ++port) {
    SocketId probe = SocketCreate(SocketEvents());
    bool bound = SocketSetLocalPort(probe, port) && SocketConnect(probe, "127.0.0.1", "9");
    SocketDestroy(probe);
    if (bound) return port;
  }
  return 0;
}

// From local port P to 127.0.0.1:P with nothing listening, TCP's simultaneous
// open "connects" the socket to itself. The engine walks local ports upward
// while a server is down, so it reaches the server's own port; taken as a
// connection, its request came back as the reply and no question was asked.
TEST(SocketSelfConnect, ASocketThatMeetsItselfEndsInTheErrorState) {
  int port = FreePort();
  ASSERT_NE(0, port);
  int connects = 0;
  SocketEvents events;
  events.Connect = [&] { ++connects; };
  SocketId socket = SocketCreate(events);
  ASSERT_TRUE(SocketSetLocalPort(socket, port));
  ASSERT_TRUE(SocketConnect(socket, "127.0.0.1", std::to_string(port)));
  EXPECT_TRUE(PumpUntil([&] { return SocketState(socket) != kSocketConnecting; }));
  EXPECT_EQ(kSocketError, SocketState(socket));
  EXPECT_EQ(0, connects);
  EXPECT_FALSE(SocketSendData(socket, "GET / HTTP/1.1\r\n\r\n"));
  SocketDestroy(socket);
}

// The engine's walk itself, on a fast timer so that its 20 ticks pass in a
// second (natively refusals take no virtual time: the walk runs out of ports
// instead): against a server that is down on a port the walk reaches, the
// call ends without a connection.
class FastTimerWindow : public Form {
 public:
  FastTimerWindow() : Form("FastTimerWindow") {
    SetTimeOut = &Add(kTimer, "SetTimeOut", nullptr, 0, 0, 0, 0);
    SetTimeOut->interval = 50;
    SetTimeOut->enabled = false;
    Show();
  }
  Control* SetTimeOut;
};

TEST(SocketSelfConnect, AServerDownOnAPortTheWalkReachesIsNotConnected) {
  int port = FreeLowPort();
  ASSERT_NE(0, port);
  FastTimerWindow window;
  TransferState t;
  bool canceled = false;
  t.SetTimeOut = window.SetTimeOut;
  t.SetupCanceled = &canceled;
  window.SetTimeOut->Timer = [&] { SetTimeOutTick(t); };
  int connects = 0;
  SocketEvents events;
  events.Connect = [&] {
    ++connects;
    SockConnect(t);
  };
  events.Close = [&] { SockClose(t); };
  t.Sock = SocketCreate(events);
  EXPECT_FALSE(ConnectForHTTPRequest(t, "127.0.0.1:" + std::to_string(port)));
  EXPECT_EQ(0, connects);
  EXPECT_NE(kSocketConnected, SocketState(t.Sock));
  SocketDestroy(t.Sock);
}

}  // namespace
