// posix_socket_script.h: a scripted peer for native tests: the socket control talks to it instead of the network.
//
// A test registers a script for a host and port; every SocketConnect to that
// host and port (host without regard to case, port by its number) then talks to
// the script, and no real socket is made. The script is a list of steps run on
// the virtual clock (posix_host.h): what it delivers reaches the socket only
// while the thread pumps (PumpPendingEvents, WaitForEvents), each delivery at its
// virtual time. At one virtual time a timer tick comes before the script's
// deliveries, so a reply timed exactly on a time-out's last tick loses the race.
//
// Steps are taken in order across connections. A connection step (Accept,
// Refuse, IgnoreConnect) answers the next connection attempt; the steps after
// it, up to the next connection step, belong to that connection. When the
// client closes the connection, or the script closes it, the rest of its steps
// are skipped. An attempt that finds no connection step left is refused.
//
//   ScriptPeer("scripted.test", "80")
//       .Accept()
//       .ExpectRequest()
//       .Reply("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", {17, 40})
//       .Close();
//   ... run the engine ...
//   EXPECT_EQ(ScriptPeer("scripted.test", "80").Requests()[0], "GET / HTTP/1.1\r\n...");
//
// ResetPosixHost forgets every script and record.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class SocketScript {
 public:
  // Connection steps. The attempt is answered after the pauses before it:
  // Accept makes the connection (state connected, the Connect event); Refuse
  // ends it in the error state; IgnoreConnect never answers (the state stays
  // busy until the client closes).
  SocketScript& Accept();
  SocketScript& Refuse();
  SocketScript& IgnoreConnect();

  // Waits until the client has sent a whole request (bytes up to and including
  // the first CR LF CR LF not yet taken), records it in Requests(), and goes on
  // from the time it came.
  SocketScript& ExpectRequest();
  // Sends the bytes, cut at the given offsets (in any order; offsets outside
  // the bytes and repeats are ignored): each piece arrives as one DataArrival.
  SocketScript& Reply(const std::string& bytes, const std::vector<size_t>& cuts = {});
  // Lets the virtual milliseconds pass before the next step.
  SocketScript& Pause(int milliseconds);
  // Closes the connection from the peer's side: after the data already sent,
  // the Close event; the state stays busy (closing) until the client closes.
  SocketScript& Close();
  // Keeps the connection open and answers nothing more (reads on): the
  // client's wait runs into its time-out. The same as running out of steps,
  // written down.
  SocketScript& StaySilent();
  // The client's next SendData on this connection fails (returns false, the
  // state becomes error) and sends nothing.
  SocketScript& FailSend();

  // Attempts from a local port in first..last are refused (the error state)
  // after the given virtual milliseconds, without using a connection step.
  SocketScript& RefuseFromLocalPorts(int first, int last, int milliseconds = 0);
  // SocketConnect from a local port in first..last fails at once (returns
  // false, as when the port cannot be bound).
  SocketScript& FailConnectFromLocalPorts(int first, int last);

  // Every connection attempt that reached the script, refused or failed ones
  // included, with the local port it came from (0: any).
  int Attempts() const;
  std::vector<int> AttemptLocalPorts() const;
  // Connections accepted so far.
  int Accepted() const;
  // The requests ExpectRequest took, in order, byte for byte.
  std::vector<std::string> Requests() const;
  // Every byte the client sent to this script, over all connections, in order.
  std::string Received() const;
  // Steps not run yet (a connection's skipped steps count as run).
  int StepsLeft() const;

  // The steps, rules and records (posix_socket_script.cpp); made by ScriptPeer.
  struct Data;
  explicit SocketScript(Data* data) : data_(data) {}
  SocketScript(const SocketScript&) = delete;
  SocketScript& operator=(const SocketScript&) = delete;

 private:
  Data* data_;
};

// The script for this host and port, made empty on first use; the reference
// stays valid until ResetPosixHost.
SocketScript& ScriptPeer(const std::string& host, const std::string& port);
