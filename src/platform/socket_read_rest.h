// socket_read_rest.h: when a slow stream is read: in gulps a rest apart, not at every notification.
//
// On a slow link every notification brings a few KiB, and under Wine each
// notification and each read is a round trip to its server: a 1 MiB/s
// download of steady packets was read hundreds of times a second and took a
// quarter of a core. Once a few reads in a row came small and slowly, the
// socket rests between reads: the bytes wait in its buffer and the next read
// takes them all. A rest lets at most a sixteenth of the buffer fill, so the
// window the sender sees hardly moves (on a real 40 ms link at 38 MB/s,
// rests that let a quarter fill halved the speed: each gulp opened the
// window at once, and the sender's burst was lost on the way), and it ends by
// the time the reply's last bytes should have come, so no reply ends later
// than one read. A stream faster than that share in the shortest rest worth
// taking is read at every notification, as before.
#pragma once
#include <cstddef>
#include <cstdint>

// The longest rest: four reads a second look no less lively in the figures.
const int64_t kLongestReadRestMs = 250;
// A shorter rest would save fewer wake-ups than it costs a timer.
const int64_t kShortestReadRestMs = 40;
// A rest lets at most this part of the receive buffer fill.
const size_t kReadRestShare = 16;
// The stream is measured over windows of at least this many reads and this
// long; a rest is taken only once two windows in a row agree that it does
// not speed up. A stream still growing (TCP's slow start) would fill far more
// than a rest's share before the rest ended: on a 40 ms link at 38 MB/s,
// rests taken while the stream grew cost a tenth of the speed.
const int kReadsBeforeRest = 4;
const int64_t kShortestMeasureMs = 100;

struct ReadRest {
  // The reads measured since the last decision: how many, the first one's
  // time and the bytes of all of them.
  int reads = 0;
  int64_t firstAt = 0;
  uint64_t bytes = 0;
  int64_t restMs = 0;  // the rest after each read; 0 reads at every notification
  int64_t rate = 0;    // bytes per second last measured; 0 for none
};

// A read took `bytes` at `now` (ms) from a socket whose receive buffer holds
// `buffer` bytes: the stream's rate and its rest are measured anew at each
// window's end, and a read that took twice a rest's share ends the rest at once.
void NoteRead(ReadRest& rest, int64_t now, size_t bytes, size_t buffer);
// The rest to keep after a read, in ms (0: read now), when the reply still
// needs `awaited` bytes (-1 when not known).
int64_t RestBeforeRead(const ReadRest& rest, int64_t awaited);
// A request was sent, or the connection ended: its answer is read as it comes,
// and the stream is measured anew.
void EndReadRest(ReadRest& rest);
