// host_files_memory_test.cpp: the posix world's files kept in memory behave as the kernel's do, and say what changed.
#include <gtest/gtest.h>
#include <errno.h>
#include <limits.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world.h"
#include "support/test_world.h"

namespace {

// Memory for the test's span; the disk world of the other tests after it.
class MemoryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshTestFolder();  // the disk world exists, so that its root can come back
    diskRoot_ = WorldRoot();
    SetWorldFilesInMemory(true);
  }
  void TearDown() override {
    IgnoreWorldHostChangesUnder("");
    SetWorldFilesInMemory(false);
    SetWorldRoot(diskRoot_);
  }
  static int Error(int result) { return result == 0 ? 0 : errno; }
  std::string diskRoot_;
};

TEST_F(MemoryFiles, PathsResolveAsTheKernelResolvesThem) {
  ASSERT_EQ(HostMakeFolder("/m", 0777), 0);
  ASSERT_EQ(HostMakeFolder("/m/a", 0777), 0);
  int fd = HostOpen("/m/a/f", O_RDWR | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  HostClose(fd);
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {"/m/a/f", 0},
      {"//m/./a//f", 0},
      {"/m/a/../a/f", 0},
      {"/../../m/a/f", 0},  // ".." of "/" is "/"
      {"/m/missing/../a/f", ENOENT},  // every folder on the way must be there
      {"/m/a/f/", ENOTDIR},
      {"/m/a/f/x", ENOTDIR},
      {"/m/a/f/..", ENOTDIR},
      {"/m/A/f", ENOENT},  // the host's names keep their case
      {"/m/" + std::string(NAME_MAX + 1, 'n'), ENAMETOOLONG},
      {"/" + std::string(PATH_MAX, 'p'), ENAMETOOLONG},
      {"", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 40));
    struct stat info;
    EXPECT_EQ(Error(HostStat(c.path, &info)), c.error);
  }
  EXPECT_EQ(Error(HostMakeFolder("/m/a/../a", 0777)), EEXIST);
  EXPECT_EQ(Error(HostRemoveFolder("/m/a")), ENOTEMPTY);
  EXPECT_EQ(Error(HostRename("/m", "/m/a/inside")), EINVAL);
  EXPECT_EQ(Error(HostUnlink("/m/a")), EISDIR);
  EXPECT_EQ(Error(HostOpen("/m/a/f", O_RDWR | O_CREAT | O_EXCL, 0666) < 0 ? -1 : 0), EEXIST);
}

// The folders on the way to a path are remembered between calls; what
// happens to them in between must still show. The folders go by paths that
// end in "/", which leave the memory on the folder that goes.
TEST_F(MemoryFiles, FoldersThatGoOrMoveBetweenCallsShowAtOnce) {
  auto makeFile = [](const std::string& path) {
    int fd = HostOpen(path, O_RDWR | O_CREAT, 0666);
    return fd >= 0 && HostClose(fd) == 0;
  };
  struct stat info;
  ASSERT_EQ(HostMakeFolder("/m", 0777), 0);
  ASSERT_EQ(HostMakeFolder("/m/a", 0777), 0);
  ASSERT_TRUE(makeFile("/m/a/f"));
  ASSERT_EQ(HostStat("/m/a/f", &info), 0);

  // Gone, then a file in its place.
  ASSERT_EQ(HostRemoveTree("/m/a/"), 0);
  EXPECT_EQ(Error(HostStat("/m/a/f", &info)), ENOENT);
  ASSERT_TRUE(makeFile("/m/a"));
  EXPECT_EQ(Error(HostStat("/m/a/f", &info)), ENOTDIR);
  ASSERT_EQ(HostUnlink("/m/a"), 0);

  // Moved away, and another folder moved in under its name.
  ASSERT_EQ(HostMakeFolder("/m/a", 0777), 0);
  ASSERT_EQ(HostMakeFolder("/m/b", 0777), 0);
  ASSERT_TRUE(makeFile("/m/a/f"));
  ASSERT_EQ(HostStat("/m/a/f", &info), 0);
  ASSERT_EQ(HostRename("/m/a/", "/m/c/"), 0);
  EXPECT_EQ(Error(HostStat("/m/a/f", &info)), ENOENT);
  EXPECT_EQ(HostStat("/m/c/f", &info), 0);
  ASSERT_EQ(HostRename("/m/b/", "/m/a/"), 0);
  EXPECT_EQ(Error(HostStat("/m/a/f", &info)), ENOENT);
  EXPECT_EQ(Error(HostRemoveFolder("/m/a")), 0);

  // A match without regard to case finds a name made after the last match.
  std::string matched;
  ASSERT_EQ(HostMatchPath("/m/X/f", 1, &matched), 0);
  EXPECT_EQ(matched, "/m/X/f");
  ASSERT_EQ(HostMakeFolder("/m/x", 0777), 0);
  ASSERT_EQ(HostMatchPath("/m/X/f", 1, &matched), 0);
  EXPECT_EQ(matched, "/m/x/f");
  ASSERT_EQ(HostRemoveFolder("/m/x"), 0);
  ASSERT_EQ(HostMatchPath("/m/X/f", 1, &matched), 0);
  EXPECT_EQ(matched, "/m/X/f");
}

TEST_F(MemoryFiles, AnOpenFileOutlivesItsNames) {
  ASSERT_EQ(HostMakeFolder("/m", 0777), 0);
  int fd = HostOpen("/m/f", O_RDWR | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(HostPwrite(fd, "abc", 3, 0), 3);
  ASSERT_EQ(HostRename("/m/f", "/m/g"), 0);
  ASSERT_EQ(HostPwrite(fd, "d", 1, 3), 1);
  std::string contents;
  ASSERT_TRUE(HostReadWholeFile("/m/g", &contents));
  EXPECT_EQ(contents, "abcd");
  ASSERT_EQ(HostUnlink("/m/g"), 0);
  char buffer[4] = {};
  EXPECT_EQ(HostPread(fd, buffer, 4, 0), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(HostClose(fd), 0);
  EXPECT_EQ(HostClose(fd), -1);
}

TEST_F(MemoryFiles, FilesAreSparse) {
  int fd = HostOpen("/f", O_RDWR | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  const off_t far = off_t(1) << 34;  // far beyond what the memory holds
  ASSERT_EQ(HostPwrite(fd, "xy", 2, far), 2);
  struct stat info;
  ASSERT_EQ(HostFstat(fd, &info), 0);
  EXPECT_EQ(info.st_size, far + 2);
  char buffer[6] = {1, 1, 1, 1, 1, 1};
  ASSERT_EQ(HostPread(fd, buffer, 6, far - 4), 6);
  EXPECT_EQ(std::string(buffer, 6), std::string("\0\0\0\0xy", 6));
  EXPECT_EQ(HostPwrite(fd, "z", 1, off_t(1) << 41), -1);
  EXPECT_EQ(errno, EFBIG);
  HostClose(fd);
}

TEST_F(MemoryFiles, ChangesAreRecordedWhereTheyLand) {
  ASSERT_EQ(HostMakeFolder("/m", 0777), 0);
  ASSERT_EQ(HostMakeFolder("/m/cache", 0777), 0);
  ASSERT_TRUE(HostWriteWholeFile("/m/cache/../kept", "x"));
  EXPECT_EQ(TakeWorldHostChanges(), (std::vector<std::string>{"/m", "/m/cache", "/m/kept"}));

  IgnoreWorldHostChangesUnder("/m/cache");
  ASSERT_TRUE(HostWriteWholeFile("/m/cache/in", "x"));
  ASSERT_EQ(HostRename("/m/cache/in", "/m/cache/./in2"), 0);
  std::string contents;
  ASSERT_TRUE(HostReadWholeFile("/m/kept", &contents));  // reading changes nothing
  EXPECT_TRUE(TakeWorldHostChanges().empty());
  // A write that climbs out of the folder is a change outside it.
  ASSERT_TRUE(HostWriteWholeFile("/m/cache/../out", "x"));
  ASSERT_EQ(HostRename("/m/cache/in2", "/m/cache/../../escaped"), 0);
  EXPECT_EQ(TakeWorldHostChanges(), (std::vector<std::string>{"/m/out", "/escaped"}));
}

TEST_F(MemoryFiles, TheWorldMapsPathsAsOnTheDisk) {
  SetWorldRoot("/world");
  EXPECT_EQ(HostPathOf("C:\\windows\\SYSTEM32\\new\\x.txt"), "/world/C/Windows/System32/new/x.txt");
  ASSERT_TRUE(MakeOneFolder("C:\\Apps"));
  {
    FileOwner file(OpenFileHandle("c:\\apps\\Readme.TXT", kCreateNew, kShareReadWrite));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(WriteFileAt(file.get(), 0, "hi", 2));
  }
  std::string contents;
  EXPECT_TRUE(ReadWholeFile("C:\\APPS\\README.txt", &contents));
  EXPECT_EQ(contents, "hi");
  EXPECT_EQ(WorldHostEntriesUnder("/world/C/Apps"), (std::vector<std::string>{"/world/C/Apps/Readme.TXT"}));
  EXPECT_TRUE(RemoveWorldHostTree("/world/C/Apps"));
  EXPECT_EQ(ReadPathAttributes("C:\\Apps"), kInvalidAttributes);
}

}  // namespace
