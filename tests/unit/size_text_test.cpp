// size_text_test.cpp: byte counts as a person reads them, at each unit's edges.
#include "transfer/size_text.h"

#include <gtest/gtest.h>

TEST(SizeText, UnitsOf1024WithOneDecimalUnder100) {
  const int64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
  struct Case {
    int64_t bytes;
    const char* text;
  } cases[] = {
      {-5, "0 bytes"},
      {0, "0 bytes"},
      {1, "1 byte"},
      {1023, "1023 bytes"},
      {KB, "1.0 KB"},
      {KB + KB / 2, "1.5 KB"},
      {99 * KB + 972, "99.9 KB"},
      {99 * KB + 1000, "100 KB"},  // 99.98 KB would round up to 100.0
      {999 * KB, "999 KB"},
      {1023 * KB, "1.0 MB"},  // not "1023 KB"
      {MB * 32 / 10 + 1, "3.2 MB"},
      {45 * MB, "45.0 MB"},
      {120 * MB, "120 MB"},
      {GB * 12 / 10, "1.2 GB"},
      {4 * GB - 1, "4.0 GB"},
      {2048 * GB, "2.0 TB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SizeText(c.bytes), c.text);
  }
}
