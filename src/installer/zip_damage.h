// zip_damage.h: how many archive entries were found damaged so far, so that a caller can tell whether the archive it installed was whole.
//
// An entry counts when its data fails its check (CRC, length, a read error),
// when it cannot be opened although the archive lists it, and when the walk
// cannot go on to the next entry. A full disk or a file in use is no damage of
// the archive and does not count.
#pragma once
#include <cstdint>

void NoteDamagedEntry();
int64_t DamagedEntryCount();
