// transfer_rate.h: a transfer's speed as a moving average over its last few seconds, and the time it has left.
//
// The caller tells the byte count with the clock's time (platform/tick_clock.h
// milliseconds) as bytes come; a sample is kept at most every quarter second,
// so the cost per piece is a comparison. The speed counts only bytes that came
// since StartRate: a resumed file's earlier part does not make it look fast.
#pragma once
#include <cstdint>

struct TransferRate {
  static const int kSamples = 20;  // a quarter second apart: 5 s of them
  int64_t At[kSamples] = {};
  int64_t Bytes[kSamples] = {};
  int Count = 0;   // samples kept, up to kSamples
  int Newest = 0;  // index of the newest one
  int64_t StartedAt = 0;
  int64_t StartBytes = 0;
};

// Begins a transfer at the clock's now, bytes being what was there before
// (a resumed file's part, else 0).
void StartRate(TransferRate& rate, int64_t now, int64_t bytes);
// The byte count at now; kept as a sample when a quarter second passed since the last one.
void NoteRate(TransferRate& rate, int64_t now, int64_t bytes);
// Bytes per second over the last 4 to 5 s (over what there is at the start),
// bytes being the count at now; -1 until a quarter second has passed.
int64_t BytesPerSecond(const TransferRate& rate, int64_t now, int64_t bytes);
// Whole seconds (rounded up) until total at that speed; 0 while it would mean
// nothing: no length known, done already, nothing coming, or less than 2 s
// and 8 KiB seen since the start.
int64_t SecondsLeft(const TransferRate& rate, int64_t now, int64_t bytes, int64_t total);
