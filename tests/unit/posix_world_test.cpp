// posix_world_test.cpp: how the native world maps Windows paths onto its host folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/posix/posix_world.h"
#include "platform/posix/posix_world_internal.h"
#include "support/test_world.h"

TEST(PosixWorld, FullPathsNormaliseLikeWindows) {
  FreshTestFolder();  // makes sure the world exists
  // Relative names below are taken from the root, whatever a test before set.
  SetWorldCurrentDirectory("C:\\");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\b.txt"},
      {"c:/a/b.txt", "C:\\a\\b.txt"},
      {"C:\\a\\..\\b", "C:\\b"},
      {"C:\\..\\..\\x", "C:\\x"},  // no climbing above the drive root
      {"C:\\a\\.\\b\\", "C:\\a\\b"},
      {"C:\\a.\\b  ", "C:\\a\\b"},  // trailing dots and spaces of names drop
      {"C:", "C:\\"},
      {"\\x", "C:\\x"},  // rooted: the current drive
      {"rel", "C:\\rel"},
      {"\\\\server\\share\\x", ""},  // no network in the world
      {"C:\\a?b", ""},
      {"C:\\a*", ""},
      {"C:\\a<b", ""},
      {"1:\\x", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(WorldFullPath(c.in), c.out);
  }
}

TEST(PosixWorld, HostPathsLieUnderTheRoot) {
  std::string folder = FreshTestFolder();
  std::string root = WorldRoot();
  EXPECT_EQ(HostPathOf("C:\\x\\y"), root + "/C/x/y");
  EXPECT_EQ(HostPathOf("d:\\"), root + "/D");
  EXPECT_EQ(HostPathOf("C:\\..\\..\\etc\\passwd"), root + "/C/etc/passwd");
  // An existing component is found in whatever case it was made.
  EXPECT_EQ(HostPathOf("C:\\windows\\SYSTEM32"), root + "/C/Windows/System32");
}

TEST(PosixWorld, DeniedFoldersRefuseChanges) {
  std::string folder = FreshTestFolder();
  ASSERT_TRUE(MakeOneFolder(folder + "locked"));
  DenyWorldWrites(folder + "locked");
  EXPECT_EQ(OpenFileHandle(folder + "locked\\f.txt", kCreateTruncated, kShareReadWrite), kNoFile);
  EXPECT_FALSE(MakeOneFolder(folder + "locked\\sub"));
  DenyWorldWrites("");
  FileOwner file(OpenFileHandle(folder + "locked\\f.txt", kCreateTruncated, kShareReadWrite));
  EXPECT_TRUE(file.IsOpen());
}

TEST(PosixWorld, MappingsFollowTheCurrentDirectoryAndTheNamesThere) {
  std::string folder = FreshTestFolder();
  std::string root = WorldRoot();
  std::string host = HostPathOf(folder);
  SetWorldCurrentDirectory("C:\\");
  EXPECT_EQ(HostPathOf("rel"), root + "/C/rel");
  SetWorldCurrentDirectory(folder);
  EXPECT_EQ(HostPathOf("rel"), host + "/rel");
  SetWorldCurrentDirectory("C:\\");
  EXPECT_EQ(HostPathOf("rel"), root + "/C/rel");
  // A name is found in the case it was made in while it is there, and
  // written as asked once it is gone.
  ASSERT_TRUE(MakeOneFolder(folder + "Made"));
  EXPECT_EQ(HostPathOf(folder + "MADE"), host + "/Made");
  ASSERT_TRUE(RemoveOneFolder(folder + "made"));
  EXPECT_EQ(HostPathOf(folder + "MADE"), host + "/MADE");
}
