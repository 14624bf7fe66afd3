// socket_contract_test.cpp: the socket control on a real network: a test's own listener on 127.0.0.1 as the peer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/event_loop.h"
#include "platform/socket_control.h"
#include "support/test_listener.h"

namespace {

const char kLoopback[] = "127.0.0.1";

// A socket whose events are logged; DataArrival reads into received.
struct LoggedSocket {
  SocketId id = 0;
  std::vector<std::string> log;
  std::string received;

  LoggedSocket() {
    SocketEvents events;
    events.Connect = [this] { log.push_back("connect"); };
    events.DataArrival = [this] {
      log.push_back("data");
      SocketGetData(id, &received);
    };
    events.Close = [this] { log.push_back("close"); };
    id = SocketCreate(events);
  }
  ~LoggedSocket() { SocketDestroy(id); }

  bool ConnectTo(const TestListener& listener) {
    return SocketConnect(id, kLoopback, std::to_string(listener.Port()));
  }
};

// A port of 127.0.0.1 on which nothing listens.
int FreePort() {
  TestListener listener;
  return listener.Port();
}

std::string Receive(TestListener& listener, size_t count) {
  std::string bytes;
  auto more = [&] {
    bytes += listener.Receive(10);
    return bytes.size() >= count;
  };
  PumpUntil(more, 10000);
  return bytes;
}

TEST(SocketContract, ConnectSendReceiveAndThePeersClose) {
  TestListener listener;
  ASSERT_NE(listener.Port(), 0);
  LoggedSocket socket;
  ASSERT_TRUE(socket.ConnectTo(listener));
  EXPECT_EQ(SocketState(socket.id), kSocketConnecting);
  ASSERT_TRUE(listener.Accept());
  // Made, but reported only by a pump.
  EXPECT_EQ(SocketState(socket.id), kSocketConnecting);
  EXPECT_TRUE(socket.log.empty());
  ASSERT_TRUE(PumpUntil([&] { return SocketState(socket.id) == kSocketConnected; }));
  EXPECT_EQ(socket.log, std::vector<std::string>{"connect"});

  ASSERT_TRUE(SocketSendData(socket.id, std::string("GET /\r\n\0\xff", 9)));
  EXPECT_EQ(Receive(listener, 9), std::string("GET /\r\n\0\xff", 9));

  ASSERT_EQ(listener.Send("reply"), 5u);
  std::string early;
  SocketGetData(socket.id, &early);
  EXPECT_EQ(early, "");  // bytes are received only while the thread pumps
  ASSERT_TRUE(PumpUntil([&] { return socket.received == "reply"; }));

  // What the peer sent before it closed comes first.
  socket.log.clear();
  ASSERT_EQ(listener.Send("tail"), 4u);
  listener.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return !socket.log.empty() && socket.log.back() == "close"; }));
  EXPECT_EQ(socket.received, "replytail");
  EXPECT_EQ(socket.log.front(), "data");
  EXPECT_EQ(SocketState(socket.id), kSocketClosing);
  EXPECT_FALSE(SocketSendData(socket.id, "more"));
  SocketClose(socket.id);
  EXPECT_EQ(SocketState(socket.id), kSocketClosed);
}

TEST(SocketContract, RefusedConnectionEndsInTheErrorState) {
  int port = FreePort();
  ASSERT_NE(port, 0);
  LoggedSocket socket;
  ASSERT_TRUE(SocketConnect(socket.id, kLoopback, std::to_string(port)));
  ASSERT_TRUE(PumpUntil([&] { return SocketState(socket.id) != kSocketConnecting; }, 10000));
  EXPECT_EQ(SocketState(socket.id), kSocketError);
  EXPECT_TRUE(socket.log.empty());
  EXPECT_FALSE(SocketSendData(socket.id, "x"));
  SocketClose(socket.id);
  EXPECT_EQ(SocketState(socket.id), kSocketClosed);
}

TEST(SocketContract, LocalPortIsBoundOnTheNextConnect) {
  TestListener listener;
  LoggedSocket socket;
  int local = FreePort();
  ASSERT_TRUE(SocketSetLocalPort(socket.id, local));
  ASSERT_TRUE(socket.ConnectTo(listener));
  ASSERT_TRUE(listener.Accept());
  EXPECT_EQ(listener.ClientPort(), local);
  ASSERT_TRUE(PumpUntil([&] { return SocketState(socket.id) == kSocketConnected; }));

  // A port that is taken: the connect fails at once and the socket stays closed.
  SocketClose(socket.id);
  ASSERT_TRUE(SocketSetLocalPort(socket.id, listener.Port()));
  EXPECT_FALSE(socket.ConnectTo(listener));
  EXPECT_EQ(SocketState(socket.id), kSocketClosed);

  // Port 0 is any free port again.
  ASSERT_TRUE(SocketSetLocalPort(socket.id, 0));
  ASSERT_TRUE(socket.ConnectTo(listener));
  ASSERT_TRUE(listener.Accept());
}

TEST(SocketContract, UnusableArgumentsFailAtOnce) {
  TestListener listener;
  const std::string port = std::to_string(listener.Port());
  struct Case {
    std::string host, port;
  } cases[] = {
      {"", port},          {std::string("127.0.0.1\0x", 11), port},
      {kLoopback, ""},     {kLoopback, "0"},
      {kLoopback, "65536"}, {kLoopback, "8o"},
      {kLoopback, "-1"},   {kLoopback, " 80"},
  };
  LoggedSocket socket;
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.host + "]:[" + c.port + "]");
    EXPECT_FALSE(SocketConnect(socket.id, c.host, c.port));
    EXPECT_EQ(SocketState(socket.id), kSocketClosed);
  }
  for (int32_t bad : {-1, 65536, INT32_MIN}) EXPECT_FALSE(SocketSetLocalPort(socket.id, bad));
  EXPECT_FALSE(SocketSendData(socket.id, "not connected"));

  // An id never made, or one destroyed, is closed and takes nothing.
  SocketId gone = SocketCreate(SocketEvents());
  SocketDestroy(gone);
  for (SocketId unknown : {0, -5, gone}) {
    EXPECT_EQ(SocketState(unknown), kSocketClosed);
    EXPECT_FALSE(SocketSetLocalPort(unknown, 1000));
    EXPECT_FALSE(SocketConnect(unknown, kLoopback, port));
    EXPECT_FALSE(SocketSendData(unknown, "x"));
    std::string bytes = "kept";
    SocketGetData(unknown, &bytes);
    EXPECT_EQ(bytes, "kept");
    SocketReturnBuffer(unknown, &bytes);
    EXPECT_EQ(bytes, "");
    SocketClose(unknown);
  }
  SocketGetData(socket.id, nullptr);
  SocketReturnBuffer(socket.id, nullptr);
  PumpPendingEvents();
  EXPECT_TRUE(socket.log.empty());
}

TEST(SocketContract, ClosedConnectionReportsNothingLateAndTheSocketConnectsAgain) {
  TestListener listener;
  LoggedSocket socket;
  ASSERT_TRUE(socket.ConnectTo(listener));
  ASSERT_TRUE(listener.Accept());
  ASSERT_TRUE(PumpUntil([&] { return SocketState(socket.id) == kSocketConnected; }));
  // Data and the end are on their way when the client closes.
  ASSERT_EQ(listener.Send("old"), 3u);
  listener.CloseClient();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  SocketClose(socket.id);
  EXPECT_EQ(SocketState(socket.id), kSocketClosed);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(socket.log, std::vector<std::string>{"connect"});

  ASSERT_TRUE(socket.ConnectTo(listener));
  ASSERT_TRUE(listener.Accept());
  ASSERT_TRUE(PumpUntil([&] { return SocketState(socket.id) == kSocketConnected; }));
  ASSERT_EQ(listener.Send("new"), 3u);
  ASSERT_TRUE(PumpUntil([&] { return socket.received == "new"; }));
  EXPECT_EQ(socket.log, (std::vector<std::string>{"connect", "connect", "data"}));
}

TEST(SocketContract, LargeTransfersGoBothWaysWhileThePumpRuns) {
  TestListener listener;
  LoggedSocket socket;
  ASSERT_TRUE(socket.ConnectTo(listener));
  ASSERT_TRUE(listener.Accept());
  ASSERT_TRUE(PumpUntil([&] { return SocketState(socket.id) == kSocketConnected; }));
  std::string big(3 * 1024 * 1024, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 5);

  // More than the network takes at once: queued, and sent as it drains.
  ASSERT_TRUE(SocketSendData(socket.id, big));
  EXPECT_TRUE(Receive(listener, big.size()) == big);

  size_t sent = 0;
  auto done = [&] {
    if (sent < big.size()) sent += listener.Send(big.substr(sent, 256 * 1024), 0);
    return socket.received.size() >= big.size();
  };
  ASSERT_TRUE(PumpUntil(done, 20000));
  EXPECT_TRUE(socket.received == big);
}

// The reader hands each piece's string back, as the engine does: the next
// bytes go into its memory, and none of what it held before shows again.
TEST(SocketContract, HandedBackBuffersCarryOnlyNewBytes) {
  TestListener listener;
  SocketId id = 0;
  std::string got;
  SocketEvents events;
  events.DataArrival = [&] {
    std::string bytes;
    SocketGetData(id, &bytes);
    got += bytes;
    SocketReturnBuffer(id, &bytes);
    EXPECT_TRUE(bytes.empty());
  };
  id = SocketCreate(events);
  ASSERT_TRUE(SocketConnect(id, kLoopback, std::to_string(listener.Port())));
  ASSERT_TRUE(listener.Accept());
  ASSERT_TRUE(PumpUntil([&] { return SocketState(id) == kSocketConnected; }));

  std::string large(700 * 1024, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
  // Large first so that later, shorter pieces land in a buffer full of old bytes.
  const std::string pieces[] = {large, "bc", std::string(70000, 'd'), "e", large};
  std::string expected;
  for (const std::string& piece : pieces) {
    SCOPED_TRACE(piece.size());
    expected += piece;
    size_t sent = 0;
    auto done = [&] {
      if (sent < piece.size()) sent += listener.Send(piece.substr(sent, 256 * 1024), 0);
      return got.size() >= expected.size();
    };
    ASSERT_TRUE(PumpUntil(done, 20000));
    EXPECT_TRUE(got == expected);
  }
  SocketDestroy(id);
}

}  // namespace
