// figures_text.h: the words of the progress line under the file bar: bytes, speed, time left, files unpacked.
//
// Sizes and speeds are written as SizeText writes sizes (KB, MB and GB of
// 1024); counts of files with their thousands set apart by commas.
#pragma once
#include <cstdint>
#include <string>

// "3,000"; a negative number keeps its sign.
std::string GroupedNumber(int64_t number);

// "12.4 MB/s", "850 KB/s", "512 bytes/s".
std::string SpeedText(int64_t bytesPerSecond);

// "4 s left", "3 min left", "1 h 5 min left", "2 h left": seconds to the
// second under a minute, whole minutes (the nearest) from then on; "" for 0 or
// less, which says nothing is known.
std::string TimeLeftText(int64_t seconds);

// "3.2 MB of 45.0 MB, 12.4 MB/s, 4 s left". A total of 0 or less (no length
// known) leaves out " of ..." and the time left, a negative speed the speed,
// and a time left of 0 or less the time.
std::string DownloadFiguresText(int64_t done, int64_t total, int64_t bytesPerSecond, int64_t secondsLeft);

// "120 of 3,000 files", "1 of 1 file".
std::string FileCountText(int64_t done, int64_t total);
