// runtime_install_contract_test.cpp: runtime archives installed by their install specification, on both platforms.
#include <gtest/gtest.h>

#include "settings/setup_settings.h"
#include "contract/zip_fixture_archives.h"
#include "files/file_helpers.h"
#include "installer/runtime_install.h"
#include "platform/file_system.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"
#ifndef _WIN32
#include "platform/posix/posix_toolkit.h"
#endif

namespace {

// comp.dll in runtime.zip: 12 bytes, stored 2004-05-06 07:08:10 local time.
const char kEntryDate[] = "Thu, 06 May 2004 07:08:10 GMT";
// Two seconds is the step of a zip entry's DOS time field, so this is the nearest later date that
// such an entry could carry.
const char kOtherDate[] = "Thu, 06 May 2004 07:08:12 GMT";

// Keeps a missing file apart from an empty one, which reads as "".
std::string Contents(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, &text)) return "<missing>";
  return text;
}

class RuntimeInstall : public testing::Test {
 protected:
  // InstallSucceeded is global and may have been cleared elsewhere; starting from true lets a test
  // see whether an install clears it. The archive lies in the parent of dest, apart from the files
  // it yields.
  void SetUp() override {
    SetupSettings.InstallSucceeded = true;
    folder = FreshTestFolder();
    dest = folder + "sys\\";
    EnsureFolder(dest);
    archive = FixtureArchive("runtime.zip", folder);
#ifndef _WIN32
    ResetPosixToolkit();
#endif
  }
  // An installed comp.dll written at the given local time.
  void InstallOld(const DateTime& when) {
    // The text goes in before the time is set, because writing would stamp the file with the
    // present.
    WriteFileWithText(dest + "comp.dll", "old");
    SetFileModifiedTimeLocal(dest + "comp.dll", when);
  }
  // Registrations that ran for comp.dll (natively recorded; under Windows the
  // unsigned test file never registers, which the toolkit's tests cover).
  void ExpectRegistrations(int expected) {
#ifndef _WIN32
    // Counts over the whole record, so a test that installs twice must expect the sum of both
    // installs.
    int n = 0;
    for (const WorldRegistration& r : WorldRegistrations()) n += FileNamePart(r.path) == "comp.dll";
    EXPECT_EQ(n, expected);
#else
    (void)expected;
#endif
  }
  std::string folder;
  std::string dest;
  std::string archive;
};

// A second field of yes asks for registration, yet with fewer than three fields the archive is
// only unpacked. Every entry is written, extra.txt included.
TEST_F(RuntimeInstall, OneOrTwoFieldsExtractTheWholeArchiveWithoutRegistering) {
  for (const char* flag : {"", "|yes"}) {
    SCOPED_TRACE(flag);
    std::string into = FreshTestFolder();
#ifndef _WIN32
    // Marked as trusted so that a count of zero cannot be put down to a refused signature.
    SetWorldFileTrusted(into + "comp.dll", true);
#endif
    InstallRuntimeFile(archive, into + flag, "");
    EXPECT_EQ(Contents(into + "comp.dll"), "MZ component");
    EXPECT_EQ(Contents(into + "extra.txt"), "second");
    ExpectRegistrations(0);
  }
}

TEST_F(RuntimeInstall, ThreeOrMoreFieldsHandleOnlyTheFirstEntryByTheDecisionChecks) {
  // One second before the entry's time is enough to count as older; the equal time is not.
  const DateTime older = LocalMoment(2004, 5, 6, 7, 8, 9);
  const DateTime same = LocalMoment(2004, 5, 6, 7, 8, 10);
  struct Case {
    const char* what;
    bool oldFile;
    DateTime oldTime;
    std::string rest;  // fields 4 on
    bool replaced;
  } cases[] = {
      {"absent, three fields", false, 0, "", true},
      {"all checks pass", true, older, std::string("|yes|") + kEntryDate + "|12|1.0.0.0", true},
      {"not older by date", true, same, std::string("|yes|") + kEntryDate + "|12|1.0.0.0", false},
      {"field 5 differs", true, older, std::string("|yes|") + kOtherDate + "|12|1.0.0.0", false},
      {"field 6 differs", true, older, std::string("|yes|") + kEntryDate + "|13|1.0.0.0", false},
      {"version not greater", true, older, std::string("|yes|") + kEntryDate + "|12|0.0.0.0", false},
      {"negative version part", true, older, std::string("|yes|") + kEntryDate + "|12|-1.0.0.0", false},
      {"unusable version", true, older, std::string("|yes|") + kEntryDate + "|12|1.0.0", false},
      {"unusable size", true, older, std::string("|yes|") + kEntryDate + "|12b|1.0.0.0", false},
      {"three fields, old file", true, older, "", false},
      {"six fields", true, older, std::string("|yes|") + kEntryDate + "|12", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteOneFile(dest + "comp.dll");
    if (c.oldFile) InstallOld(c.oldTime);
    // The prefix ends in a bar, so an empty rest gives three fields and a full rest gives seven,
    // with the third one empty.
    InstallRuntimeFile(archive, dest + "|no|" + c.rest, "");
    EXPECT_EQ(Contents(dest + "comp.dll"), c.replaced ? "MZ component" : "old");
    EXPECT_EQ(Contents(dest + "extra.txt"), "<missing>") << "only the first entry";
    // Keeping the old file, even because of an unusable field, is not a failed install.
    EXPECT_TRUE(SetupSettings.InstallSucceeded);
  }
}

TEST_F(RuntimeInstall, TheSelfRegisterFlagRegistersWrittenAndUpToDateFiles) {
#ifndef _WIN32
  SetWorldFileTrusted(dest + "comp.dll", true);
#endif
  const std::string spec = dest + "| YES ||yes|" + kEntryDate + "|12|0.0.0.0";
  InstallRuntimeFile(archive, spec, "");
  EXPECT_EQ(Contents(dest + "comp.dll"), "MZ component");
  InstallOld(LocalMoment(2004, 5, 6, 7, 8, 9));
  InstallRuntimeFile(archive, spec, "");
  EXPECT_EQ(Contents(dest + "comp.dll"), "old");
  ExpectRegistrations(2);
}

// With three fields only the first entry counts, and here that is a folder: it is created, but the
// file inside it is not unpacked.
TEST_F(RuntimeInstall, AFirstFolderEntryOnlyMakesTheFolder) {
  InstallRuntimeFile(FixtureArchive("runfolder.zip", folder), dest + "|yes|", "");
  EXPECT_TRUE(FolderExists(dest + "sub"));
  EXPECT_EQ(Contents(dest + "sub\\inner.txt"), "<missing>");
  ExpectRegistrations(0);
}

// With a missing archive the value must stay unset, which reads back as a default RegValue. With
// the archive present, both the file and the value are written, and the key Deep is created on the
// way.
TEST_F(RuntimeInstall, TheSetValueIsWrittenOnlyForADownloadedArchive) {
  const std::string key = FreshTestKey();
  InstallRuntimeFile(folder + "missing.zip", dest + "|no|", key + "Missing|C:\\x");
  EXPECT_EQ(GetRegValue(key + "Missing"), RegValue());
  InstallRuntimeFile(archive, dest + "|no|", key + "Deep\\Path|C:\\x");
  EXPECT_EQ(GetRegValue(key + "Deep\\Path"), RegValue("C:\\x"));
  EXPECT_EQ(Contents(dest + "comp.dll"), "MZ component");
}


// What an install found at each file's place and did there, as the programs' records take it.
std::string Described(const RuntimeInstallResult& result) {
  // Indexed by the outcome's number, so the order of these words must follow that of the
  // enumeration; a new outcome needs a word here.
  static const char* const kOutcome[] = {"installed", "replaced", "current"};
  std::string text = result.delivered ? "delivered" : "not delivered";
  for (const RecordedRuntimeFile& file : result.files)
    text += "; " + FileNamePart(file.path) + " " + kOutcome[file.outcome] + (file.existedBefore ? " stood" : " new");
  // Made folders keep their full path, unlike files and values, so the order of parents and
  // children can be checked.
  for (const std::string& made : result.madeFolders) text += "; made " + made;
  for (const RecordedValue& value : result.values)
    text += "; value " + FileNamePart(value.path) + (value.existedBefore ? " stood" : " new") + " for " +
            FileNamePart(value.runtimePath);
  return text;
}

// One archive is installed repeatedly against the same folder and key, so each line depends on the
// one before. The second run finds the file no longer older than the entry and the value already
// set; InstallOld then makes the file older again, and it is replaced. A missing archive yields no
// files and no value.
TEST_F(RuntimeInstall, TheResultSaysWhatEachInstallFoundAndDid) {
  const std::string key = FreshTestKey();
  const std::string checks = std::string("|no||yes|") + kEntryDate + "|12|1.0.0.0";
  EXPECT_EQ(Described(InstallRuntimeFile(archive, dest + checks, key + "Library|C:\\x")),
            "delivered; comp.dll installed new; value Library new for comp.dll");
  EXPECT_EQ(Described(InstallRuntimeFile(archive, dest + checks, key + "Library|C:\\x")),
            "delivered; comp.dll current stood; value Library stood for comp.dll");
  InstallOld(LocalMoment(2004, 5, 6, 7, 8, 9));
  EXPECT_EQ(Described(InstallRuntimeFile(archive, dest + checks, "")), "delivered; comp.dll replaced stood");
  EXPECT_EQ(Described(InstallRuntimeFile(folder + "missing.zip", dest + checks, key + "Other|C:\\x")), "not delivered");

  // A whole archive: a file written since the entry's date stays; folders it made are named, parents first.
  const std::string whole = FreshTestFolder();
  // Written now, so it is newer than the 2004 entry, and unpacking the whole archive must leave it
  // alone.
  WriteFileWithText(whole + "extra.txt", "mine");
  EXPECT_EQ(Described(InstallRuntimeFile(archive, whole, "")), "delivered; comp.dll installed new; extra.txt current stood");
  // Neither of the two folder levels exists yet, so both must be reported, "new" before "deep".
  const std::string deep = whole + "new\\deep\\";
  EXPECT_EQ(Described(InstallRuntimeFile(archive, deep, "")),
            "delivered; comp.dll installed new; extra.txt installed new; made " + whole + "new\\; made " + deep);
  EXPECT_EQ(Contents(whole + "extra.txt"), "mine");
}

}  // namespace
