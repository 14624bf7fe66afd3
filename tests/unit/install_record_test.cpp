// install_record_test.cpp: an install record's file name, its text written and read back, damaged lines, and two installs joined.
#include "installer/install_record.h"

#include <gtest/gtest.h>

#include "files/file_helpers.h"
#include "support/test_world.h"

namespace {

InstallRecord Sample() {
  InstallRecord r;
  r.section = "Editor";
  r.name = "Brightwater Text Editor";
  r.folder = "C:\\Program Files\\Brightwater\\Editor\\";
  r.releaseKnown = true;
  r.version = "2.1 beta";
  r.pin = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  r.folders = {"C:\\Program Files\\Brightwater\\Editor\\", "C:\\Program Files\\Brightwater\\Editor\\doc\\"};
  r.files = {{"C:\\Program Files\\Brightwater\\Editor\\editor.exe", 1234, 132537600000000000},
             {"C:\\Program Files\\Brightwater\\Editor\\doc\\read me.txt", 0, INT64_MAX}};
  r.shortcutGroup = "Brightwater Software";
  r.shortcutName = "Brightwater Text Editor";
  r.madeGroup = true;
  r.newRegKey = "HKEY_CURRENT_USER\\Software\\Brightwater\\Editor\\Documents\\";
  r.runtimeFiles = {{"C:\\windows\\system32\\brightwater_common.dll", kRuntimeInstalled, false, true},
                    {"C:\\Program Files\\Brightwater\\Editor\\brightwater_spelling.dll", kRuntimeCurrent, true, false}};
  r.values = {{"HKEY_LOCAL_MACHINE\\Software\\Brightwater\\Common\\Folder", false,
               "C:\\windows\\system32\\brightwater_common.dll"}};
  return r;
}

}  // namespace

TEST(InstallRecord, TextReadsBackAsWritten) {
  const InstallRecord written = Sample();
  const std::string text = FormatInstallRecord(written);
  EXPECT_EQ(0u, text.find("darovad-install-record 1\r\n"));
  InstallRecord read;
  ASSERT_TRUE(ParseInstallRecord(text, &read));
  EXPECT_EQ(text, FormatInstallRecord(read));
  EXPECT_EQ(0, read.damagedLines);
  ASSERT_EQ(2u, read.runtimeFiles.size());
  EXPECT_EQ(kRuntimeInstalled, read.runtimeFiles[0].outcome);
  EXPECT_FALSE(read.runtimeFiles[0].existedBefore);
  EXPECT_TRUE(read.runtimeFiles[0].selfRegistered);
  EXPECT_EQ(1234, read.files[0].size);
  EXPECT_EQ(132537600000000000, read.files[0].stamp);
  EXPECT_EQ(INT64_MAX, read.files[1].stamp) << "a stamp of 19 digits";
  EXPECT_NE(std::string::npos, text.find("\r\nrelease\t2.1 beta\t9f86d081"));
  EXPECT_TRUE(read.releaseKnown);
  EXPECT_EQ("2.1 beta", read.version);

  // An unpinned release keeps its empty field; a record from before the line has none.
  InstallRecord unpinned = written;
  unpinned.pin = "";
  ASSERT_TRUE(ParseInstallRecord(FormatInstallRecord(unpinned), &read));
  EXPECT_TRUE(read.releaseKnown);
  EXPECT_EQ("", read.pin);
  InstallRecord older = written;
  older.releaseKnown = false;
  ASSERT_TRUE(ParseInstallRecord(FormatInstallRecord(older), &read));
  EXPECT_FALSE(read.releaseKnown);
  EXPECT_EQ(0, read.damagedLines);
}

TEST(InstallRecord, LinesThatCannotBeReadAreCountedNeverGuessed) {
  struct Case {
    const char* what;
    const char* line;
  } cases[] = {
      {"a relative path", "file\tEditor\\editor.exe\t1\t2"},
      {"a way up", "file\tC:\\Program Files\\x\\..\\..\\Windows\\win.ini\t1\t2"},
      {"a way up at the end", "made-folder\tC:\\Program Files\\x\\.."},
      {"a forward slash", "file\tC:/Windows/win.ini\t1\t2"},
      {"a size that is no number", "file\tC:\\a.txt\tten\t2"},
      {"a negative stamp", "file\tC:\\a.txt\t1\t-2"},
      {"a stamp beyond 64 bits", "file\tC:\\a.txt\t1\t9223372036854775808"},
      {"a field short", "file\tC:\\a.txt\t1"},
      {"an unknown outcome", "runtime-file\tC:\\a.dll\tborrowed\t0\t0"},
      {"a flag that is no flag", "registry-key\tHKEY_CURRENT_USER\\Software\\x\\\tyes"},
      {"an unknown kind", "service\tspooler"},
      {"a release pin that is no digest", "release\t2.1\t9f86d081"},
      {"a release without its pin field", "release\t2.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallRecord read;
    ASSERT_TRUE(ParseInstallRecord(std::string("darovad-install-record 1\r\nsection\tEditor\r\n") + c.line + "\r\n",
                                   &read));
    EXPECT_EQ(1, read.damagedLines);
    EXPECT_TRUE(read.files.empty());
    EXPECT_TRUE(read.folders.empty());
    EXPECT_TRUE(read.runtimeFiles.empty());
    EXPECT_TRUE(read.newRegKey.empty());
    EXPECT_FALSE(read.releaseKnown);
    EXPECT_EQ("Editor", read.section);
  }
  InstallRecord read;
  EXPECT_FALSE(ParseInstallRecord("section\tEditor\r\n", &read)) << "no header";
  EXPECT_FALSE(ParseInstallRecord("", &read));
}

// Plain names are kept. Others become "x" and the hex of their bytes, so ".." gives x2e2e and a
// backslash gives 5c, which leaves no dots or separators to climb with. "con" and "COM1.x" consist
// of harmless letters but are written in hex too, because Windows takes such names for devices,
// with or without an extension.
TEST(InstallRecord, SectionNamesNeverLeadOutOfTheRecordsFolder) {
  struct Case {
    const char* section;
    const char* file;
  } cases[] = {
      {"Editor", "Editor.txt"},
      {"my-tool_2.1", "my-tool_2.1.txt"},
      {"..", "x2e2e.txt"},
      {"a\\..\\..\\b", "x615c2e2e5c2e2e5c62.txt"},
      {"con", "x636f6e.txt"},
      {"COM1.x", "x434f4d312e78.txt"},
      {"Two words", "x54776f20776f726473.txt"},
      {"", "x.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(std::string("C:\\Setup\\installed\\") + c.file, InstallRecordPath("C:\\Setup", c.section));
  }
}

// The second write meets a file that is already there and must replace it. Afterwards no ".new"
// file may be left beside it, and a record that was never written reads as false.
TEST(InstallRecord, FileIsReplacedWholeAndReadBack) {
  const std::string folder = FreshTestFolder();
  const std::string path = InstallRecordPath(folder, "Editor");
  ASSERT_TRUE(WriteInstallRecord(path, Sample()));
  InstallRecord changed = Sample();
  changed.name = "Renamed";
  ASSERT_TRUE(WriteInstallRecord(path, changed));
  InstallRecord read;
  ASSERT_TRUE(ReadInstallRecord(path, &read));
  EXPECT_EQ("Renamed", read.name);
  EXPECT_FALSE(FileExists(path + ".new"));
  EXPECT_FALSE(ReadInstallRecord(InstallRecordPath(folder, "Viewer"), &read));
}

TEST(InstallRecord, InstallingAgainForgetsNothingAndKeepsTheFirstLook) {
  InstallRecord kept = Sample();
  InstallRecord fresh;
  fresh.section = "Editor";
  fresh.name = "Brightwater Text Editor";
  fresh.folder = kept.folder;
  fresh.files = {{"C:\\Program Files\\Brightwater\\Editor\\EDITOR.EXE", 2000, 9},
                 {"C:\\Program Files\\Brightwater\\Editor\\new.dll", 5, 6}};
  fresh.runtimeFiles = {{"C:\\windows\\system32\\brightwater_common.dll", kRuntimeCurrent, true, false}};
  fresh.newRegKey = kept.newRegKey;
  fresh.regKeyExisted = true;  // this install made it the first time
  fresh.releaseKnown = true;
  fresh.version = "2.2";
  MergeInstallRecord(&kept, fresh);
  EXPECT_EQ("2.2", kept.version) << "the release is the last install's";
  EXPECT_EQ("", kept.pin);
  ASSERT_EQ(3u, kept.files.size());
  EXPECT_EQ(2000, kept.files[0].size);
  EXPECT_EQ(9, kept.files[0].stamp);
  EXPECT_EQ("C:\\Program Files\\Brightwater\\Editor\\doc\\read me.txt", kept.files[1].path);
  EXPECT_FALSE(kept.regKeyExisted);
  ASSERT_EQ(2u, kept.runtimeFiles.size());
  EXPECT_EQ(kRuntimeInstalled, kept.runtimeFiles[0].outcome);
  EXPECT_FALSE(kept.runtimeFiles[0].existedBefore);
  EXPECT_TRUE(kept.runtimeFiles[0].selfRegistered);
  EXPECT_EQ(2u, kept.folders.size());
  EXPECT_EQ("Brightwater Software", kept.shortcutGroup);
}
