// background_hash.cpp: the hashing helper thread and the pieces handed to it.
#include "transfer/background_hash.h"

#include <system_error>

namespace {

// Large enough that handing a piece over costs little beside hashing it.
const size_t kPieceBytes = 256 * 1024;
// What may wait for the helper at once.
const size_t kMostQueuedBytes = 4 * 1024 * 1024;

}  // namespace

BackgroundHash::~BackgroundHash() {
  if (!helper_.joinable()) return;
  {
    // The flag is set under the mutex so that the helper cannot miss it between testing its
    // condition and going to sleep. Pieces still queued are hashed before the thread ends.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

void BackgroundHash::Add(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    if (filling_.capacity() < kPieceBytes) filling_.reserve(kPieceBytes);
    // There is always room here, since a full piece is handed over at once. From empty, 600 KiB
    // makes two pieces and leaves 88 KiB filling.
    size_t room = kPieceBytes - filling_.size();
    size_t take = size < room ? size : room;
    filling_.insert(filling_.end(), bytes, bytes + take);
    bytes += take;
    size -= take;
    if (filling_.size() == kPieceBytes) HandOver();
  }
}

void BackgroundHash::HandOver() {
  if (filling_.empty()) return;
  if (!started_) {
    started_ = true;
    try {
      helper_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      threadless_ = true;
    }
  }
  if (threadless_) {
    hash_.Add(filling_.data(), filling_.size());
    filling_.clear();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queued_ + filling_.size() <= kMostQueuedBytes || queued_ == 0; });
  queued_ += filling_.size();
  pieces_.push_back(std::move(filling_));
  // A moved-from vector has no promised content, so a fresh one takes its place and Add reserves
  // its space again.
  filling_ = std::vector<char>();
  lock.unlock();
  changed_.notify_all();
}

void BackgroundHash::WaitIdle() {
  if (!helper_.joinable()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queued_ == 0; });
}

void BackgroundHash::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !pieces_.empty(); });
    if (pieces_.empty()) return;
    std::vector<char> piece = std::move(pieces_.front());
    pieces_.pop_front();
    // Hashing runs unlocked so that the caller can queue more meanwhile.
    lock.unlock();
    hash_.Add(piece.data(), piece.size());
    lock.lock();
    // Subtracted only after hashing, so zero tells WaitIdle that the helper has finished with
    // hash_.
    queued_ -= piece.size();
    changed_.notify_all();
  }
}

bool BackgroundHash::Finish(Sha256Digest* digest) {
  HandOver();
  WaitIdle();
  return hash_.Finish(digest);
}

void BackgroundHash::Reset() {
  filling_.clear();
  // Pieces already queued are still hashed; hash_ must not be reset while the helper is using it.
  WaitIdle();
  hash_.Reset();
}
