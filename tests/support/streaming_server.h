// streaming_server.h: a server on a thread of the test that answers each request with bytes that need not end, for replies no real server sends.
//
// On 127.0.0.1, natively and under Wine (TestListener's bodies). Each
// connection: the request is read, `start` is sent, then `endless` again and
// again until the client goes, `most` bytes are out or a send waits 5 s; then
// the connection is closed. Bounded: at most 20 connections and one minute.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "support/test_listener.h"

class StreamingServer {
 public:
  StreamingServer(std::string start, std::string endless, size_t most)
      : start_(std::move(start)), endless_(std::move(endless)), most_(most), thread_([this] { Serve(); }) {}
  ~StreamingServer() {
    stop_ = true;
    thread_.join();
  }
  StreamingServer(const StreamingServer&) = delete;
  StreamingServer& operator=(const StreamingServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(listener_.Port()) + path;
  }
  // Bytes sent on every connection so far.
  size_t Sent() const { return sent_; }

 private:
  void Serve() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int connection = 0; connection < 20 && !stop_ && std::chrono::steady_clock::now() < end;) {
      if (!listener_.Accept(50)) continue;
      ++connection;
      std::string request;
      while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
        std::string more = listener_.Receive(5000);
        if (more.empty()) break;
        request += more;
      }
      size_t out = listener_.Send(start_);
      sent_ += out;
      bool going = out == start_.size();
      for (size_t total = out; going && !endless_.empty() && total < most_ && !stop_;) {
        size_t piece = listener_.Send(endless_);
        sent_ += piece;
        total += piece;
        going = piece == endless_.size();
      }
      listener_.CloseClient();
    }
  }

  TestListener listener_;
  const std::string start_, endless_;
  const size_t most_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> sent_{0};
  std::thread thread_;
};
