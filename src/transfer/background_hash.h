// background_hash.h: a SHA-256 fed on a helper thread, so that hashing a pinned body overlaps its reception.
//
// Hashing costs about as much as receiving on a fast link; on the UI thread
// the two would add up. Add copies the bytes into pieces that one helper
// thread hashes in order while the caller goes on receiving. At most a few
// MiB wait at once: past that, Add waits for the helper, so a slow hash slows
// the download instead of growing the process. The helper touches only the
// hash; without a thread (the platform refused one) the bytes are hashed on
// the caller's thread. Every wait is for the helper's own work, which always ends.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sha256.h"

class BackgroundHash {
 public:
  BackgroundHash() = default;
  ~BackgroundHash();
  BackgroundHash(const BackgroundHash&) = delete;
  BackgroundHash& operator=(const BackgroundHash&) = delete;

  void Add(const void* data, size_t size);
  // The digest of everything added since the start or the last Finish or
  // Reset, once the helper has hashed it all; empty again afterwards.
  bool Finish(Sha256Digest* digest);
  // Forgets what was added.
  void Reset();

 private:
  void HandOver();  // the filling piece to the helper
  void WaitIdle();  // until the helper has hashed every piece handed over
  void Run();       // the helper's loop

  Sha256 hash_;
  std::vector<char> filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<char>> pieces_;
  size_t queued_ = 0;  // bytes handed over and not hashed yet
  bool stopping_ = false;
  bool started_ = false;
  bool threadless_ = false;
  std::thread helper_;
};
