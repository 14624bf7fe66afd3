// transfer_rate.cpp: the moving average of a transfer's speed, from samples a quarter second apart.
#include "transfer/transfer_rate.h"

namespace {

const int64_t kSampleSpacingMs = 250;
// Old enough to smooth a link's bursts, new enough to follow a change of pace.
const int64_t kWindowMs = 4000;
const int64_t kSettleMs = 2000;
const int64_t kSettleBytes = 8 * 1024;

}  // namespace

void StartRate(TransferRate& rate, int64_t now, int64_t bytes) {
  rate = TransferRate();
  rate.StartedAt = now;
  rate.StartBytes = bytes;
  rate.At[0] = now;
  rate.Bytes[0] = bytes;
  rate.Count = 1;
}

void NoteRate(TransferRate& rate, int64_t now, int64_t bytes) {
  if (rate.Count == 0) {
    StartRate(rate, now, bytes);
    return;
  }
  if (now - rate.At[rate.Newest] < kSampleSpacingMs) return;
  rate.Newest = (rate.Newest + 1) % TransferRate::kSamples;
  rate.At[rate.Newest] = now;
  rate.Bytes[rate.Newest] = bytes;
  if (rate.Count < TransferRate::kSamples) ++rate.Count;
}

int64_t BytesPerSecond(const TransferRate& rate, int64_t now, int64_t bytes) {
  if (rate.Count == 0) return -1;
  // The oldest sample still inside the window; when that is too recent to
  // measure by (nothing came for a while), the one before it, so that the
  // silence slows the speed rather than hide it.
  int from = rate.Newest;
  int back = 1;
  for (; back < rate.Count; ++back) {
    int index = (rate.Newest - back + TransferRate::kSamples) % TransferRate::kSamples;
    if (now - rate.At[index] > kWindowMs) break;
    from = index;
  }
  if (now - rate.At[from] < kSampleSpacingMs && back < rate.Count)
    from = (rate.Newest - back + TransferRate::kSamples) % TransferRate::kSamples;
  int64_t span = now - rate.At[from];
  if (span < kSampleSpacingMs) return -1;
  int64_t came = bytes - rate.Bytes[from];
  if (came <= 0) return 0;
  // Seconds and the rest apart, so a large count times 1000 cannot overflow.
  return came / span * 1000 + came % span * 1000 / span;
}

int64_t SecondsLeft(const TransferRate& rate, int64_t now, int64_t bytes, int64_t total) {
  if (total <= 0 || bytes >= total || rate.Count == 0) return 0;
  if (now - rate.StartedAt < kSettleMs || bytes - rate.StartBytes < kSettleBytes) return 0;
  int64_t speed = BytesPerSecond(rate, now, bytes);
  if (speed <= 0) return 0;
  int64_t rest = total - bytes;
  return rest / speed + (rest % speed != 0 ? 1 : 0);
}
