// bounded_read_test.cpp: a file that grows or shrinks while ReadWholeFileUpTo reads it, on the native world.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/posix_world.h"
#include "support/test_files.h"
#include "support/test_world.h"

namespace {

// Between the length's check and the read: what a writer elsewhere could do at that moment.
TEST(BoundedRead, AFileThatChangesWhileReadNeverPassesTheBound) {
  const std::string folder = FreshTestFolder();
  struct Case {
    const char* name;
    int64_t newLength;  // the file's length when the read begins
    WholeFileRead read;
    const char* contents;
  };
  const Case cases[] = {
      {"grows within the bound: what the check saw", 6, kWholeFileRead, "abcd"},
      {"grows to the bound", 8, kWholeFileRead, "abcd"},
      {"grows past the bound", 9, kWholeFileTooLarge, ""},
      {"grows far past it", int64_t{1} << 32, kWholeFileTooLarge, ""},
      {"shrinks", 2, kWholeFileRead, "ab"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "file" + std::to_string(number++) + ".bin";
    PlantFile(path, "abcd");
    BeforeNextWorldRead([&] {
      if (c.newLength > 4) {
        PlantLongFile(path, "abcd", c.newLength);
      } else {
        PlantFile(path, std::string("abcd", static_cast<size_t>(c.newLength)));
      }
    });
    std::string contents;
    EXPECT_EQ(c.read, ReadWholeFileUpTo(path, 8, &contents));
    EXPECT_EQ(c.contents, contents);
  }
}

}  // namespace
