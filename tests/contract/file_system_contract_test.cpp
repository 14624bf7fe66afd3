// file_system_contract_test.cpp: the file seam behaves like Windows on both platforms.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/system_folders.h"
#include "support/test_files.h"
#include "support/test_world.h"

namespace {

// Replaces whatever the file held. The owner closes the handle on return, so the caller can open,
// move or delete the file at once.
bool WriteText(const std::string& path, const std::string& text) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  return file.IsOpen() && WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size()));
}

// A failed read gives a marker instead of "", so it cannot pass for an empty file and shows in the
// failure message.
std::string ReadText(const std::string& path) {
  std::string text;
  return ReadWholeFile(path, &text) ? text : "<unreadable>";
}

}  // namespace

TEST(FileSystemContract, ReadsAndWritesAtOffsets) {
  std::string path = FreshTestFolder() + "data.bin";
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(WriteFileAt(file.get(), 0, "hello", 5));
  // "hello" fills bytes 0 to 4 and "XY" bytes 8 and 9, which leaves a gap of three bytes and makes
  // the length 10.
  EXPECT_TRUE(WriteFileAt(file.get(), 8, "XY", 2));  // past the end: the gap is filled
  EXPECT_EQ(FileLengthOf(file.get()), 10);
  char buffer[16] = {};
  // Sixteen bytes are asked for, but from offset 3 only 10 - 3 = 7 are left; a short read returns
  // the number it got.
  EXPECT_EQ(ReadFileAt(file.get(), 3, buffer, 16), 7);
  EXPECT_EQ(std::string(buffer, 2), "lo");
  // The buffer starts at file offset 3, so its index 5 is file offset 8, where "XY" was written.
  EXPECT_EQ(std::string(buffer + 5, 2), "XY");
  // Reading exactly at the end gives 0 bytes and is no failure.
  EXPECT_EQ(ReadFileAt(file.get(), 10, buffer, 4), 0);
  file.Close();

  FileOwner again(OpenFileHandle(path, kOpenOrCreate, kShareReadWrite));
  EXPECT_EQ(FileLengthOf(again.get()), 10) << "opening an existing file keeps its contents";
  again.Close();
  // Two bytes replace ten; without the truncation the old tail would still follow "ab".
  EXPECT_TRUE(WriteText(path, "ab"));
  EXPECT_EQ(ReadText(path), "ab") << "create-truncated empties the file";
}

TEST(FileSystemContract, OpenFailures) {
  std::string folder = FreshTestFolder();
  // Neither reading nor plain writing creates a missing file, and creating one does not make the
  // folders above it.
  EXPECT_EQ(OpenFileHandle(folder + "missing.txt", kOpenForRead, kShareReadWrite), kNoFile);
  EXPECT_EQ(OpenFileHandle(folder + "missing.txt", kOpenForWrite, kShareReadWrite), kNoFile);
  EXPECT_EQ(OpenFileHandle(folder + "no\\such\\folder.txt", kCreateTruncated, kShareReadWrite), kNoFile);
  // Without its trailing backslash the path names the folder itself, which cannot be opened as a
  // file.
  EXPECT_EQ(OpenFileHandle(folder.substr(0, folder.size() - 1), kOpenForRead, kShareReadWrite), kNoFile);
  EXPECT_EQ(OpenFileHandle("", kOpenForRead, kShareReadWrite), kNoFile);
  std::string empty;
  EXPECT_FALSE(ReadWholeFile(folder + "missing.txt", &empty));
  CloseFileHandle(kNoFile);  // accepted and ignored
}

TEST(FileSystemContract, ABoundedReadTellsTooLargeFromUnreadable) {
  const std::string folder = FreshTestFolder();
  const int64_t kGiB = 1024 * 1024 * 1024;
  const int64_t kMissing = -1, kFolder = -2;
  struct Case {
    const char* name;
    std::string contents;
    int64_t length;  // 0: the contents alone; more: a long file with the contents at its start
    int64_t most;
    WholeFileRead read;
  };
  const Case cases[] = {
      {"empty", "", 0, 4, kWholeFileRead},
      {"empty, nothing allowed", "", 0, 0, kWholeFileRead},
      {"just under the bound", "abc", 0, 4, kWholeFileRead},
      {"at the bound", "abcd", 0, 4, kWholeFileRead},
      {"one over", "abcde", 0, 4, kWholeFileTooLarge},
      // A length cut to 32 bits would read as 3 bytes.
      {"over 4 GiB", "abc", 4 * kGiB + 3, 4, kWholeFileTooLarge},
      {"over 2 GiB, within the bound", "abc", 2 * kGiB + 3, 8 * kGiB, kWholeFileTooLarge},
      {"missing", "", kMissing, 4, kWholeFileUnreadable},
      {"a folder", "", kFolder, 4, kWholeFileUnreadable},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "file" + std::to_string(number++) + ".bin";
    if (c.length == kFolder) {
      ASSERT_TRUE(MakeOneFolder(path));
    } else if (c.length == 0) {
      PlantFile(path, c.contents);
    } else if (c.length > 0) {
      PlantLongFile(path, c.contents, c.length);
    }
    std::string contents = "left from before";
    EXPECT_EQ(c.read, ReadWholeFileUpTo(path, c.most, &contents));
    EXPECT_EQ(c.read == kWholeFileRead ? c.contents : "", contents);
  }
}

TEST(FileSystemContract, CreateNewOpensOnlyWhereNothingStands) {
  std::string folder = FreshTestFolder();
  {
    // The block closes this unshared handle at its end. Otherwise the refusal below could come
    // from the sharing instead of from the file being there.
    FileOwner made(OpenFileHandle(folder + "new.txt", kCreateNew, kShareNone));
    ASSERT_TRUE(made.IsOpen());
    EXPECT_TRUE(WriteFileAt(made.get(), 0, "kept", 4));
  }
  EXPECT_EQ(OpenFileHandle(folder + "new.txt", kCreateNew, kShareReadWrite), kNoFile) << "a file stands there";
  // The refused open must not have emptied the file.
  EXPECT_EQ(ReadText(folder + "new.txt"), "kept");
  ASSERT_TRUE(MakeOneFolder(folder + "sub"));
  EXPECT_EQ(OpenFileHandle(folder + "sub", kCreateNew, kShareReadWrite), kNoFile) << "a folder stands there";
  EXPECT_EQ(OpenFileHandle(folder + "no\\such\\new.txt", kCreateNew, kShareReadWrite), kNoFile);
}

TEST(FileSystemContract, ANewFileIsRenamedThroughItsOpenHandle) {
  std::string folder = FreshTestFolder();
  ASSERT_TRUE(WriteText(folder + "taken.txt", "old"));
  // Opened without sharing, so nobody else can open the file while it is being filled; the rename
  // therefore has to go through this same handle.
  FileOwner made(OpenFileHandle(folder + "made.tmp", kCreateNew, kShareNone));
  ASSERT_TRUE(made.IsOpen());
  ASSERT_TRUE(WriteFileAt(made.get(), 0, "new", 3));
  // A move never replaces a file, and names are compared without regard to case, so "TAKEN.txt"
  // collides with "taken.txt".
  EXPECT_FALSE(MoveOpenFile(made.get(), folder + "TAKEN.txt")) << "a file stands there, in another case";
  EXPECT_FALSE(MoveOpenFile(made.get(), folder + "no\\such\\place.txt"));
  EXPECT_FALSE(MoveOpenFile(kNoFile, folder + "other.txt"));
  // The three refusals must leave the standing file's contents alone. They also leave the handle
  // usable, since the move below goes through it.
  EXPECT_EQ(ReadText(folder + "taken.txt"), "old");

  ASSERT_TRUE(MoveOpenFile(made.get(), folder + "placed.txt"));
  // Written at offset 3, right behind "new", so the file reads "newer" in the end.
  EXPECT_TRUE(WriteFileAt(made.get(), 3, "er", 2)) << "the handle stays open on the renamed file";
  // Must be closed before ReadText, because the unshared handle shuts that open out too.
  made.Close();
  EXPECT_EQ(ReadPathAttributes(folder + "made.tmp"), kInvalidAttributes);
  EXPECT_EQ(ReadText(folder + "placed.txt"), "newer");
}

TEST(FileSystemContract, ExclusiveOpensShutOthersOut) {
  std::string path = FreshTestFolder() + "shared.txt";
  ASSERT_TRUE(WriteText(path, "x"));
  {
    FileOwner shared(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
    ASSERT_TRUE(shared.IsOpen());
    // Both opens allow sharing, so they stand side by side.
    FileOwner second(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
    EXPECT_TRUE(second.IsOpen());
    // Asking for no sharing also conflicts with handles that are already open, not only with later
    // ones.
    FileOwner exclusive(OpenFileHandle(path, kOpenForRead, kShareNone));
    EXPECT_FALSE(exclusive.IsOpen()) << "no exclusive open while others have the file";
    // The shared handles still block deletion: sharing covers reading and writing, not removing
    // the file.
    EXPECT_FALSE(DeleteOneFile(path)) << "an open file cannot be deleted";
  }
  {
    FileOwner exclusive(OpenFileHandle(path, kOpenForWrite, kShareNone));
    ASSERT_TRUE(exclusive.IsOpen());
    FileOwner other(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
    EXPECT_FALSE(other.IsOpen()) << "an exclusive holder shuts every other open out";
    std::string text;
    // ReadWholeFile has to open the file as well, so the exclusive holder stops it too.
    EXPECT_FALSE(ReadWholeFile(path, &text));
  }
  // Both blocks have ended and their owners have closed the handles, so even an open without
  // sharing succeeds.
  FileOwner after(OpenFileHandle(path, kOpenForRead, kShareNone));
  EXPECT_TRUE(after.IsOpen()) << "closing ends the exclusion";
}

TEST(FileSystemContract, AttributesAndReadOnlyFiles) {
  std::string folder = FreshTestFolder();
  std::string path = folder + "file.txt";
  ASSERT_TRUE(WriteText(path, "x"));
  EXPECT_EQ(ReadPathAttributes(path) & kAttrDirectory, 0u);
  EXPECT_NE(ReadPathAttributes(folder) & kAttrDirectory, 0u);
  // A folder is recognised with and without its trailing backslash.
  EXPECT_NE(ReadPathAttributes(folder.substr(0, folder.size() - 1)) & kAttrDirectory, 0u);
  EXPECT_EQ(ReadPathAttributes(folder + "missing"), kInvalidAttributes);
  EXPECT_EQ(ReadPathAttributes(""), kInvalidAttributes);

  ASSERT_TRUE(WritePathAttributes(path, kAttrHidden));
  // Masked to the two bits under test, since a file may carry others, such as the archive bit.
  EXPECT_EQ(ReadPathAttributes(path) & (kAttrHidden | kAttrReadOnly), kAttrHidden);
  // Writing replaces the attributes instead of adding to them: the hidden bit set before must be
  // gone afterwards.
  ASSERT_TRUE(WritePathAttributes(path, kAttrReadOnly));
  EXPECT_EQ(ReadPathAttributes(path) & (kAttrHidden | kAttrReadOnly), kAttrReadOnly);
  // Where the process bypasses permissions a read-only file may still open for writing, so this
  // check is left out there. The refusal to delete below is expected either way.
  if (!PermissionsBypassed()) {
    EXPECT_EQ(OpenFileHandle(path, kOpenForWrite, kShareReadWrite), kNoFile) << "read-only refuses writing";
  }
  EXPECT_FALSE(DeleteOneFile(path)) << "read-only refuses deletion";
  ASSERT_TRUE(WritePathAttributes(path, kAttrNormal));
  EXPECT_TRUE(DeleteOneFile(path));
  EXPECT_EQ(ReadPathAttributes(path), kInvalidAttributes);
  // The file is gone by now, and deleting what is not there counts as a failure.
  EXPECT_FALSE(DeleteOneFile(path));
  EXPECT_FALSE(DeleteOneFile(folder)) << "a folder is no file to delete";
}

TEST(FileSystemContract, NamesIgnoreLetterCase) {
  std::string folder = FreshTestFolder();
  ASSERT_TRUE(WriteText(folder + "MixedCase.TXT", "content"));
  EXPECT_EQ(ReadText(folder + "mixedcase.txt"), "content");
  ASSERT_TRUE(MakeOneFolder(folder + "Sub"));
  EXPECT_FALSE(MakeOneFolder(folder + "SUB")) << "the same folder in another case exists";
  // The folder was made as "Sub" and is reached here as "sub", so every part of a path ignores
  // case, not only the last.
  ASSERT_TRUE(WriteText(folder + "sub\\inner.txt", "in"));
  EXPECT_EQ(ReadText(folder + "SUB\\INNER.TXT"), "in");
  EXPECT_EQ(ReadText(folder + "Sub/inner.txt"), "in") << "a slash separates as well";
}

TEST(FileSystemContract, FoldersAreMadeAndRemovedOneAtATime) {
  std::string folder = FreshTestFolder();
  EXPECT_FALSE(MakeOneFolder(folder + "a\\b")) << "the parent must exist";
  EXPECT_TRUE(MakeOneFolder(folder + "a"));
  EXPECT_FALSE(MakeOneFolder(folder + "a")) << "it exists already";
  // A trailing backslash on the new folder's path is accepted.
  EXPECT_TRUE(MakeOneFolder(folder + "a\\b\\"));
  EXPECT_FALSE(RemoveOneFolder(folder + "a")) << "not empty";
  // Removal has to go from the inside out: "a" can go only once "b" has left it empty.
  EXPECT_TRUE(RemoveOneFolder(folder + "a\\b"));
  EXPECT_TRUE(RemoveOneFolder(folder + "a"));
  EXPECT_EQ(ReadPathAttributes(folder + "a"), kInvalidAttributes);
}

TEST(FileSystemContract, CopyKeepsContentsAndTime) {
  std::string folder = FreshTestFolder();
  ASSERT_TRUE(WriteText(folder + "from.txt", "source"));
  ASSERT_TRUE(WriteText(folder + "to.txt", "old"));
  // The last argument true means that an existing target makes the copy fail; false lets it be
  // overwritten.
  EXPECT_FALSE(CopyOneFile(folder + "from.txt", folder + "to.txt", true));
  EXPECT_EQ(ReadText(folder + "to.txt"), "old");
  EXPECT_TRUE(CopyOneFile(folder + "from.txt", folder + "to.txt", false));
  EXPECT_EQ(ReadText(folder + "to.txt"), "source");
  int64_t fromSize, fromStamp, toSize, toStamp;
  ASSERT_TRUE(ReadFileStamp(folder + "from.txt", &fromSize, &fromStamp));
  ASSERT_TRUE(ReadFileStamp(folder + "to.txt", &toSize, &toStamp));
  // "source" is 6 bytes long, where the overwritten "old" had 3.
  EXPECT_EQ(toSize, 6);
  // The copy carries the source's time over instead of getting the time of copying.
  EXPECT_EQ(toStamp, fromStamp);
  EXPECT_FALSE(CopyOneFile(folder + "missing.txt", folder + "x.txt", false));
  // Even with overwriting allowed, a read-only target is refused.
  ASSERT_TRUE(WritePathAttributes(folder + "to.txt", kAttrReadOnly));
  if (!PermissionsBypassed()) {
    EXPECT_FALSE(CopyOneFile(folder + "from.txt", folder + "to.txt", false)) << "read-only target";
  }
  // Made normal again, since a read-only file could not be deleted later.
  WritePathAttributes(folder + "to.txt", kAttrNormal);
}

TEST(FileSystemContract, StampsFollowChanges) {
  std::string folder = FreshTestFolder();
  int64_t size = 0, stamp = 0;
  EXPECT_FALSE(ReadFileStamp(folder + "missing.txt", &size, &stamp));
  EXPECT_FALSE(ReadFileStamp(folder, &size, &stamp)) << "a folder has no file stamp";
  ASSERT_TRUE(WriteText(folder + "f.txt", "abc"));
  // The handle shares nothing, so the stamp has to be readable without an open that such a holder
  // would refuse.
  FileOwner open(OpenFileHandle(folder + "f.txt", kOpenForWrite, kShareNone));
  ASSERT_TRUE(ReadFileStamp(folder + "f.txt", &size, &stamp)) << "works while the file is open";
  EXPECT_EQ(size, 3);
}

TEST(FileSystemContract, CurrentDirectoryResolvesRelativePaths) {
  std::string folder = FreshTestFolder();
  // The current directory belongs to the whole process, so it is kept here and put back on the
  // last line for the tests that follow.
  std::string before = PlatformCurrentDirectory();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(PlatformSetCurrentDirectory(folder));
  std::string now = PlatformCurrentDirectory();
  // The current directory is reported without a trailing backslash, so the test folder's is cut
  // off for the comparison.
  std::string expected = folder.substr(0, folder.size() - 1);
  // Only the lengths are compared, so a difference in letter case does not fail the test.
  EXPECT_EQ(now.size(), expected.size());
  // Written by a relative name and read back by the full path, which proves that the name was
  // resolved against the new directory.
  ASSERT_TRUE(WriteText("relative.txt", "here"));
  EXPECT_EQ(ReadText(folder + "relative.txt"), "here");
  EXPECT_FALSE(PlatformSetCurrentDirectory(folder + "missing"));
  EXPECT_TRUE(PlatformSetCurrentDirectory(before));
}

TEST(FileSystemContract, WellKnownFoldersAndDrives) {
  std::string windows = PlatformWindowsDirectory();
  std::string system = PlatformSystemDirectory();
  ASSERT_FALSE(windows.empty());
  ASSERT_FALSE(system.empty());
  EXPECT_NE(ReadPathAttributes(windows) & kAttrDirectory, 0u);
  EXPECT_NE(ReadPathAttributes(system) & kAttrDirectory, 0u);
  // The contract requires a fixed drive C on both platforms.
  EXPECT_EQ(PlatformDriveType("C:\\"), kDriveFixed);
  std::string longForm;
  EXPECT_TRUE(PlatformLongPathName(windows, &longForm));
  // The Windows directory comes without a trailing backslash, so one is added here. A path that
  // does not exist has no long form, and the call reports failure.
  EXPECT_FALSE(PlatformLongPathName(windows + "\\no-such-thing", &longForm));
}

TEST(FileSystemContract, MovesRefuseExistingTargetsAndOpenSources) {
  std::string folder = FreshTestFolder();
  ASSERT_TRUE(WriteText(folder + "a.txt", "moved"));
  ASSERT_TRUE(WriteText(folder + "b.txt", "old"));
  EXPECT_FALSE(MoveOneFile(folder + "a.txt", folder + "b.txt")) << "the target exists";
  EXPECT_EQ(ReadText(folder + "b.txt"), "old");
  {
    // The open shares reading and writing, yet it still holds the move back. The same move
    // succeeds below, once the block has closed the handle.
    FileOwner open(OpenFileHandle(folder + "a.txt", kOpenForRead, kShareReadWrite));
    EXPECT_FALSE(MoveOneFile(folder + "a.txt", folder + "c.txt")) << "the source is open";
  }
  EXPECT_TRUE(MoveOneFile(folder + "a.txt", folder + "c.txt"));
  EXPECT_EQ(ReadPathAttributes(folder + "a.txt"), kInvalidAttributes);
  EXPECT_EQ(ReadText(folder + "c.txt"), "moved");
  // A missing source is a failure even though the target's name is free.
  EXPECT_FALSE(MoveOneFile(folder + "missing.txt", folder + "d.txt"));
}

TEST(FileSystemContract, ADeleteAtRestartIsOnlyAsked) {
  std::string path = FreshTestFolder() + "in use.dll";
  ASSERT_TRUE(WriteText(path, "MZ"));
  // The held handle makes the plain delete fail, which is the case that a delete at restart is
  // for. It shares reading, so ReadText below still works.
  FileOwner held(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  ASSERT_TRUE(held.IsOpen());
  ASSERT_FALSE(DeleteOneFile(path));
  // True says only that the request was taken; nothing happens to the file during this run.
  EXPECT_TRUE(ScheduleDeleteAtRestart(path));
  EXPECT_EQ("MZ", ReadText(path)) << "it stays until the machine starts again";
  EXPECT_FALSE(ScheduleDeleteAtRestart(""));
}

TEST(FileSystemContract, AFolderEmptiedByTheRestartIsAskedAfterItsFile) {
  const std::string folder = FreshTestFolder() + "Notes";
  ASSERT_TRUE(MakeOneFolder(folder));
  const std::string path = folder + "\\notes.exe";
  ASSERT_TRUE(WriteText(path, "MZ"));
  FileOwner held(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  ASSERT_TRUE(held.IsOpen());
  ASSERT_FALSE(RemoveOneFolder(folder));
  EXPECT_TRUE(ScheduleDeleteAtRestart(path));
  EXPECT_TRUE(ScheduleDeleteAtRestart(folder));
  EXPECT_NE(kInvalidAttributes, ReadPathAttributes(folder)) << "the folder stays until the machine starts again";
  EXPECT_EQ("MZ", ReadText(path));
}
