// figures_text_test.cpp: the progress line's words: speeds, times left, the whole download line and the files unpacked.
#include "transfer/figures_text.h"

#include <gtest/gtest.h>

namespace {

const int64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;

TEST(FiguresText, SpeedsTimesLeftAndTheWholeLine) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      // Speeds in SizeText's units, per second.
      {SpeedText(0), "0 bytes/s"},
      {SpeedText(512), "512 bytes/s"},
      {SpeedText(850 * KB), "850 KB/s"},
      {SpeedText(MB * 124 / 10 + 1), "12.4 MB/s"},
      {SpeedText(1023 * KB + 1000), "1.0 MB/s"},
      // Times left: seconds under a minute, the nearest minute after, hours and minutes from an hour on.
      {TimeLeftText(0), ""},
      {TimeLeftText(-3), ""},
      {TimeLeftText(1), "1 s left"},
      {TimeLeftText(59), "59 s left"},
      {TimeLeftText(60), "1 min left"},
      {TimeLeftText(89), "1 min left"},
      {TimeLeftText(90), "2 min left"},
      {TimeLeftText(3569), "59 min left"},
      {TimeLeftText(3570), "1 h left"},  // not "60 min"
      {TimeLeftText(3900), "1 h 5 min left"},
      {TimeLeftText(2 * 3600 + 20), "2 h left"},
      {TimeLeftText(30 * 3600), "30 h left"},
      // The line: bytes of the total, speed, time left; each part only when known.
      {DownloadFiguresText(MB * 32 / 10 + 1, 45 * MB, MB * 124 / 10 + 1, 4), "3.2 MB of 45.0 MB, 12.4 MB/s, 4 s left"},
      {DownloadFiguresText(0, 45 * MB, -1, 0), "0 bytes of 45.0 MB"},
      {DownloadFiguresText(100 * KB, 0, 850 * KB, 0), "100 KB, 850 KB/s"},   // no length known
      {DownloadFiguresText(100 * KB, -1, 850 * KB, 7), "100 KB, 850 KB/s"},  // nor a time left then
      {DownloadFiguresText(45 * MB, 45 * MB, 0, 0), "45.0 MB of 45.0 MB, 0 bytes/s"},
      {DownloadFiguresText(GB * 12 / 10, 3 * GB, 2 * MB, 3900), "1.2 GB of 3.0 GB, 2.0 MB/s, 1 h 5 min left"},
      // Files unpacked, thousands set apart.
      {FileCountText(120, 3000), "120 of 3,000 files"},
      {FileCountText(1, 1), "1 of 1 file"},
      {FileCountText(0, 0), "0 of 0 files"},
      {FileCountText(999999, 1234567), "999,999 of 1,234,567 files"},
      {GroupedNumber(100), "100"},
      {GroupedNumber(1000), "1,000"},
      {GroupedNumber(-1234), "-1,234"},
      {GroupedNumber(INT64_MIN), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.text);
}

}  // namespace
