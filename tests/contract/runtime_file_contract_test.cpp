// runtime_file_contract_test.cpp: whether a runtime file must be fetched, against real files and versions on both platforms.
#include <gtest/gtest.h>

#include "settings/setup_settings.h"
#include "installer/install_spec.h"
#include "installer/runtime_file.h"
#include "platform/file_system.h"
#include "registry/registry_ops.h"
#include "support/pe_image_fixture.h"
#include "support/test_world.h"
#include "files/file_modified_time.h"

namespace {

// WriteInstalled stamps the files with 12:00:00 local time although this text says GMT. The dates
// of a spec are compared by their clock reading, without a zone shift.
const char kSameDate[] = "Sat, 01 Jan 2000 12:00:00 GMT";  // the installed files' time
const char kLaterDate[] = "Mon, 01 Jan 2001 12:00:00 GMT";
const char kEarlierDate[] = "Fri, 31 Dec 1999 12:00:00 GMT";

// The inner block gives up the file before the time is set, so that no write or close can change
// the time afterwards. A failed ASSERT leaves only this helper; the caller goes on.
void WriteInstalled(const std::string& path, const std::string& bytes) {
  {
    FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
    ASSERT_TRUE(file.IsOpen()) << path;
    ASSERT_TRUE(WriteFileAt(file.get(), 0, bytes.data(), int32_t(bytes.size())));
  }
  SetFileModifiedTimeLocal(path, DateFromParts(2000, 1, 1, nullptr) + TimeFromParts(12, 0, 0));
}

class RuntimeFile : public testing::Test {
 protected:
  void SetUp() override {
    // The registry root is a global setting shared with other tests, so it is saved here, pointed
    // at a fresh key, and put back in TearDown.
    savedRoot = SetupSettings.MachineRegistryRoot;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    folder = FreshTestFolder();
    PeImageFixture rt;  // rt.dll: 6.0.81.69
    rt.fileVersion[0] = 6, rt.fileVersion[1] = 0, rt.fileVersion[2] = 81, rt.fileVersion[3] = 69;
    WriteInstalled(folder + "rt.dll", BuildPeImage(rt));
    // The parts are compared as signed 16-bit numbers: 40000 reads as 40000 - 65536 = -25536,
    // which puts this file below 6.0.0.0.
    PeImageFixture odd;  // odd.dll: 6.40000.0.0, below 6.0.0.0
    odd.fileVersion[0] = 6, odd.fileVersion[1] = 40000, odd.fileVersion[2] = 0, odd.fileVersion[3] = 0;
    WriteInstalled(folder + "odd.dll", BuildPeImage(odd));
    WriteInstalled(folder + "plain.dll", "no version information");
  }
  void TearDown() override { SetupSettings.MachineRegistryRoot = savedRoot; }

  // A spec of seven fields for the test folder.
  std::string Seven(const std::string& date, const std::string& size, const std::string& version) {
    // The fields in order are folder, self-register, flag, no-prompt, date, size and version. Only
    // the last three vary, as they feed the decision.
    return folder + "|yes||yes|" + date + "|" + size + "|" + version;
  }

  std::string savedRoot;
  std::string folder;
};

TEST_F(RuntimeFile, DecisionTable) {
  struct Case {
    const char* what;
    std::string name, spec;
    bool needed;
  } cases[] = {
      {"no file name", "", folder, true},
      {"no file name, up-to-date file", "", Seven(kLaterDate, "512", "1.0.0.0"), true},
      {"not installed", "missing.dll", Seven(kLaterDate, "512", "1.0.0.0"), true},
      {"not installed, one field", "missing.dll", folder, true},
      {"one field", "rt.dll", folder, false},
      {"two fields", "rt.dll", folder + "|yes", false},
      {"three fields", "rt.dll", folder + "|yes|", false},
      {"six fields, all checks would pass", "rt.dll", folder + "|yes||yes|" + kLaterDate + "|512", false},
      {"older and lower", "rt.dll", Seven(kLaterDate, "512", "6.0.81.70"), true},
      {"older, same version", "rt.dll", Seven(kLaterDate, "512", "6.0.81.69"), false},
      {"older, installed is higher", "rt.dll", Seven(kLaterDate, "512", "6.0.81.68"), false},
      {"same time, lower", "rt.dll", Seven(kSameDate, "512", "7.0.0.0"), false},
      {"newer, lower", "rt.dll", Seven(kEarlierDate, "512", "7.0.0.0"), false},
      {"unreadable date is zero", "rt.dll", Seven("yesterday", "512", "7.0.0.0"), false},
      {"no version information is 0.0.0.0", "plain.dll", Seven(kLaterDate, "512", "0.0.0.1"), true},
      {"0.0.0.0 is not greater", "plain.dll", Seven(kLaterDate, "512", "0.0.0.0"), false},
      {"installed part of 40000 is negative", "odd.dll", Seven(kLaterDate, "512", "6.0.0.0"), true},
      {"unusable version", "rt.dll", Seven(kEarlierDate, "512", "6.0.81"), true},
      {"version out of 16-bit range", "rt.dll", Seven(kEarlierDate, "512", "6.0.81.70000"), true},
      {"unusable size", "rt.dll", Seven(kEarlierDate, "512 bytes", "1.0.0.0"), true},
      {"fields with spaces", "rt.dll",
       "  " + folder + " | yes || YES | " + kLaterDate + " | 512 | 6.0.81.70 ", true},
      {"folder without its backslash", "rt.dll", folder.substr(0, folder.size() - 1), false},
      {"name in other case", "RT.DLL", folder, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NeedsRuntimeFile(c.name, c.spec), c.needed) << c.spec;
    // A true first argument asks for the download whatever the file's state; with false the answer
    // is that of NeedsRuntimeFile.
    EXPECT_TRUE(ShouldDownloadRuntimeFile(true, c.name, c.spec));
    EXPECT_EQ(ShouldDownloadRuntimeFile(false, c.name, c.spec), c.needed);
  }
}

// An empty folder field, with or without further fields, and $(AppPath) all lead to the
// InstallPath value under the registry root. A false result proves that rt.dll was found there.
// The last check shows that the date and version comparison still runs for such a folder.
TEST_F(RuntimeFile, EmptyFolderIsTheApplicationFolder) {
  CreateRegValue(SetupSettings.MachineRegistryRoot);
  SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue(folder));
  EXPECT_FALSE(NeedsRuntimeFile("rt.dll", ""));
  EXPECT_FALSE(NeedsRuntimeFile("rt.dll", "|yes"));
  EXPECT_FALSE(NeedsRuntimeFile("rt.dll", "$(AppPath)"));
  EXPECT_TRUE(NeedsRuntimeFile("missing.dll", ""));
  EXPECT_TRUE(NeedsRuntimeFile("rt.dll", std::string("|yes||yes|") + kLaterDate + "|512|6.0.81.70"));
}

// A trailing bar adds an empty field, so "C:\\x|" counts two, while fields past the seventh are
// ignored. Yes is matched without regard to case or outer spaces, but "yes please" is not a yes.
// The size is judged only if its field is present: -7 passes, whereas 2147483648 is one more than
// an int32_t holds and makes the spec unusable with size 0.
TEST(InstallSpec, FieldsCountAndDefaults) {
  struct Case {
    const char* text;
    int count;
    bool selfRegister, flag, noPrompt, usable;
    int32_t size;
  } cases[] = {
      {"", 0, false, false, false, true, 0},
      {"C:\\x", 1, false, false, false, true, 0},
      {"C:\\x|", 2, false, false, false, true, 0},
      {"C:\\x| Yes |YES| yEs ", 4, true, true, true, true, 0},
      {"C:\\x|no|yes|yes please", 4, false, true, false, true, 0},
      {"C:\\x||||date|-7", 6, false, false, false, true, -7},
      {"C:\\x||||date|2147483648", 6, false, false, false, false, 0},
      {"C:\\x||||date||1.2.3.4", 7, false, false, false, false, 0},  // an empty size is no number
      {"C:\\x||||date|12|1.2.3.4|more|fields", 7, false, false, false, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InstallSpec spec = ReadInstallSpec(c.text);
    EXPECT_EQ(spec.fieldCount, c.count);
    EXPECT_EQ(spec.selfRegister, c.selfRegister);
    EXPECT_EQ(spec.flag, c.flag);
    EXPECT_EQ(spec.noPrompt, c.noPrompt);
    EXPECT_EQ(spec.usable, c.usable);
    EXPECT_EQ(spec.fileSize, c.size);
  }
  // The folder is trimmed and gains its closing backslash. The version is packed as two 16-bit
  // parts per word: 81 is 0x51 and 69 is 0x45, so the low word pair is 0x00510045.
  InstallSpec spec = ReadInstallSpec(std::string("C:\\rt | yes||| ") + kSameDate + " | 512 | 6.0.81.69");
  EXPECT_EQ(spec.folder, "C:\\rt\\");
  EXPECT_TRUE(SameSecond(spec.fileDate, DateFromParts(2000, 1, 1, nullptr) + TimeFromParts(12, 0, 0)));
  EXPECT_EQ(spec.version.fileVersionMS, 0x00060000u);
  EXPECT_EQ(spec.version.fileVersionLS, 0x00510045u);
}

}  // namespace
