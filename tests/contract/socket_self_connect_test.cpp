// socket_self_connect_test.cpp: a connect that meets itself on a free loopback port is a refused attempt, not a connection.
#include <gtest/gtest.h>

#include <string>

#include "platform/event_loop.h"
#include "platform/socket_control.h"
#include "support/test_listener.h"

namespace {

// From local port P to 127.0.0.1:P with nothing listening, TCP's simultaneous
// open "connects" the socket to itself. The engine walks local ports upward
// while a server is down, so it reaches the server's own port; taken as a
// connection, its request came back as the reply and no question was asked.
TEST(SocketSelfConnect, ASocketThatMeetsItselfEndsInTheErrorState) {
  int port = 0;
  {
    TestListener listener;  // a port of 127.0.0.1 that is free once it closes
    port = listener.Port();
  }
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

}  // namespace
