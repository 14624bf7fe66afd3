// socket_read_rest.cpp: the rest between reads of a slow stream, from what the last reads took and how fast.
#include "platform/socket_read_rest.h"

#include <algorithm>

namespace {

const int64_t kMostRate = INT64_MAX / 1000;

// The time the stream at `rate` takes to bring `bytes`, in ms.
int64_t TimeFor(uint64_t bytes, int64_t rate) {
  return static_cast<int64_t>(std::min<uint64_t>(bytes * 1000 / static_cast<uint64_t>(rate), kMostRate));
}

}  // namespace

void NoteRead(ReadRest& rest, int64_t now, size_t bytes, size_t buffer) {
  const uint64_t share = buffer / kReadRestShare;
  if (bytes >= 2 * share) {
    // Twice a rest's share came between two reads: too fast to rest.
    EndReadRest(rest);
    return;
  }
  if (rest.reads == 0) {
    // The first read's bytes came before it: the measure starts here.
    rest.firstAt = now;
    rest.bytes = 0;
  } else {
    rest.bytes += bytes;
  }
  const int64_t span = now - rest.firstAt;
  if (++rest.reads <= kReadsBeforeRest || span < kShortestMeasureMs) return;
  const int64_t before = rest.rate;
  rest.rate = std::max<int64_t>(static_cast<int64_t>(std::min<uint64_t>(rest.bytes * 1000 / static_cast<uint64_t>(span), kMostRate)), 1);
  // Steady: not half as fast again as the window before.
  const bool steady = before > 0 && rest.rate / 3 <= before / 2;
  rest.restMs = steady ? std::min(TimeFor(share, rest.rate), kLongestReadRestMs) : 0;
  if (rest.restMs < kShortestReadRestMs) rest.restMs = 0;
  rest.reads = 1;
  rest.firstAt = now;
  rest.bytes = 0;
}

int64_t RestBeforeRead(const ReadRest& rest, int64_t awaited) {
  if (rest.restMs == 0) return 0;
  // No rest outlasts the reply: its last bytes are read as they should come.
  int64_t ms = awaited < 0 ? rest.restMs : std::min(rest.restMs, TimeFor(static_cast<uint64_t>(awaited), rest.rate));
  return ms < kShortestReadRestMs ? 0 : ms;
}

void EndReadRest(ReadRest& rest) { rest = ReadRest(); }
