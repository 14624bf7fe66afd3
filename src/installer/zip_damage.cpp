// zip_damage.cpp: the count of damaged archive entries.
#include "installer/zip_damage.h"

#include <atomic>

namespace {

// Atomic because the walk's writers may be running when the walk counts.
std::atomic<int64_t> damagedEntries{0};

}  // namespace

void NoteDamagedEntry() { ++damagedEntries; }

int64_t DamagedEntryCount() { return damagedEntries.load(); }
