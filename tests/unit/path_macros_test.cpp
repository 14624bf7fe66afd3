// path_macros_test.cpp: macro expansion and the application folder against registry values set per case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/setup_settings.h"
#include "installer/path_macros.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"

using std::string;

namespace {

// A value's path is its key and its name in one string. The closing backslash lets a name be
// appended directly, and KeyOf cuts behind that same backslash to get the key back.
const string kCurrentVersion = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
// Begins with a backslash because a root name goes in front, so "HKEY_CURRENT_USER" +
// kShellFolders + "Fonts" makes one full path.
const string kShellFolders = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";

// The registry values the expansion reads, in the order of Setting below.
const std::vector<string>& ReadValues() {
  // SetUp, TearDown and Apply walk this list by index, so its order ties before_ and the texts in
  // Apply together. A path added here needs a field in Setting and an entry in Apply's texts as
  // well; otherwise the loop there would read past the end of that array.
  static const std::vector<string> values = {
      kCurrentVersion + "ProgramFilesDir",
      kCurrentVersion + "CommonFilesDir",
      "HKEY_LOCAL_MACHINE" + kShellFolders + "Fonts",
      "HKEY_CURRENT_USER" + kShellFolders + "Fonts",
      "HKEY_USERS\\.Default" + kShellFolders + "Fonts",
  };
  return values;
}

// Keeps the last backslash: "HKEY_CURRENT_USER\A\Fonts" gives "HKEY_CURRENT_USER\A\". With no
// backslash at all rfind returns npos, npos + 1 wraps to 0, and the result is empty.
string KeyOf(const string& valuePath) { return valuePath.substr(0, valuePath.rfind('\\') + 1); }

// Writes a value, or removes it when text is null.
void PutValue(const string& path, const char* text) {
  // Null and "" are different settings: null takes the value away, while "" goes on to write a
  // value that is present but empty. The tables use both to show that the two lead to the same
  // folder.
  if (!text) {
    DeleteRegValue(path);
    return;
  }
  // The key goes in first, so that the value written next has a key to live in.
  CreateRegValue(KeyOf(path));
  SetRegValue(path, RegValue(text));
}

// The values one case runs with; null leaves a value out.
struct Setting {
  const char* programFiles;
  const char* commonFiles;
  const char* fontsMachine;
  const char* fontsUser;
  const char* fontsDefaultUser;
  // Not among ReadValues: it goes under the key SetUp takes fresh for the test, so nothing has to
  // be saved or put back for it.
  const char* installPath;  // under MachineRegistryRoot
  bool systemWritable;
};

// Every case runs with the settings and the machine's values it names; what
// was there before comes back afterwards.
class PathMacros : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole record is copied before the lines below change it; TearDown assigns the copy back.
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.DefaultFolderName = "Hollowmere Software";
    // Missing values are stored too, as a RegValue whose IsNone is true, so before_[i] belongs to
    // ReadValues()[i] without gaps. Googletest builds a new fixture object per test, so the vector
    // starts empty.
    for (const string& path : ReadValues()) before_.push_back(GetRegValue(path));
  }
  void TearDown() override {
    for (size_t i = 0; i < ReadValues().size(); ++i) {
      // A value that was absent is deleted rather than written back empty, which leaves the
      // registry values as they were found.
      if (before_[i].IsNone())
        DeleteRegValue(ReadValues()[i]);
      else
        SetRegValue(ReadValues()[i], before_[i]);
    }
    SetupSettings = saved_;
  }

  // Sets or removes each of the values, including those the case leaves null. That makes it fit
  // for calling in a loop: a remembered folder from one row can't leak into the next.
  void Apply(const Setting& s) {
    // Same order as ReadValues, which supplies the path for each index.
    const char* texts[] = {s.programFiles, s.commonFiles, s.fontsMachine, s.fontsUser, s.fontsDefaultUser};
    for (size_t i = 0; i < ReadValues().size(); ++i) PutValue(ReadValues()[i], texts[i]);
    if (s.installPath) {
      CreateRegValue(SetupSettings.MachineRegistryRoot);
      // The name is appended with no separator, so MachineRegistryRoot has to end in a backslash.
      SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue(s.installPath));
    } else {
      DeleteRegValue(SetupSettings.MachineRegistryRoot + "InstallPath");
    }
    SetupSettings.SystemFolderWritable = s.systemWritable;
  }

 private:
  SetupSettingsRecord saved_;
  std::vector<RegValue> before_;
};

// The usual machine: Program Files on D, nothing remembered, nothing else set.
const Setting kPlain = {"D:\\Programs", nullptr, nullptr, nullptr, nullptr, nullptr, false};
// What kPlain leads to: its "D:\Programs", a backslash, the DefaultFolderName given in SetUp, and
// a closing backslash. Changing either source means changing this text too.
const char kApp[] = "D:\\Programs\\Hollowmere Software\\";

}  // namespace

// Covers the order of the sources: a non-empty InstallPath first, then Program Files plus the
// default name, then drive C plus the default name. The result ends in exactly one backslash
// whether or not the stored text had one.
TEST_F(PathMacros, ApplicationFolder) {
  struct Case {
    const char* what;
    Setting setting;
    const char* folder;
  } cases[] = {
      {"Program Files and the default name", kPlain, kApp},
      {"no doubled backslash", {"D:\\Programs\\", nullptr, nullptr, nullptr, nullptr, nullptr, false}, kApp},
      {"no Program Files: the first fixed drive",
       {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false}, "C:\\Hollowmere Software\\"},
      {"an empty Program Files counts as missing",
       {"", nullptr, nullptr, nullptr, nullptr, nullptr, false}, "C:\\Hollowmere Software\\"},
      {"the remembered folder wins", {"D:\\Programs", nullptr, nullptr, nullptr, nullptr, "E:\\Games", false},
       "E:\\Games\\"},
      {"remembered with its backslash", {"D:\\Programs", nullptr, nullptr, nullptr, nullptr, "E:\\Games\\", false},
       "E:\\Games\\"},
      {"an empty remembered folder counts as missing",
       {"D:\\Programs", nullptr, nullptr, nullptr, nullptr, "", false}, kApp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Apply(c.setting);
    EXPECT_EQ(ApplicationFolder(), c.folder);
    EXPECT_EQ(ExpandPathMacros("$(AppPath)"), c.folder);
  }
}

TEST_F(PathMacros, PlacesRelativeTextsAndKeepsAbsoluteOnes) {
  // Once is enough, since the rows differ in their text and not in the settings.
  Apply(kPlain);
  struct Case {
    // A std::string and not a char pointer, because the last row has a NUL inside: "$(winpath" is
    // 9 characters, the NUL and ")" make 11. A char pointer would end at the NUL.
    string in;
    string out;
  } cases[] = {
      {"", kApp},  // the empty text is relative
      {"$(AppPath)", kApp},
      {"$(APPPATH)\\", kApp},
      {"$(apppath)\\bin", string(kApp) + "bin"},
      {"$(apppath)bin\\x.dll", string(kApp) + "bin\\x.dll"},
      {"$(apppath)\\\\x", string(kApp) + "\\x"},  // only one backslash is skipped
      {"Sub\\Dir", string(kApp) + "Sub\\Dir"},
      {"C", string(kApp) + "C"},
      {"D:\\Games", "D:\\Games"},
      {"d:", "d:"},
      {"D:relative", "D:relative"},
      {"\\rooted\\x", "\\rooted\\x"},
      {"\\\\host\\share\\x", "\\\\host\\share\\x"},
      // Not a macro: the text stays as it is and, being relative, goes under the folder.
      {"$(other)\\x", string(kApp) + "$(other)\\x"},
      {"$(apppath", string(kApp) + "$(apppath"},
      {"$()", string(kApp) + "$()"},
      {"x$(winpath)", string(kApp) + "x$(winpath)"},
      {" $(winpath)", string(kApp) + " $(winpath)"},
      {"$ (winpath)", string(kApp) + "$ (winpath)"},
      {"$(win path)", string(kApp) + "$(win path)"},
      {"$(winpath )", string(kApp) + "$(winpath )"},
      {string("$(winpath\0)", 11), string(kApp) + string("$(winpath\0)", 11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // A drive letter with its colon is enough to count as absolute, so "d:" and "D:relative" come
    // back unchanged, while "C" without a colon lands under the application folder.
    EXPECT_EQ(ExpandPathMacros(c.in), c.out);
  }
}

TEST_F(PathMacros, FolderMacros) {
  const Setting common = {"D:\\Programs", "D:\\Common", nullptr, nullptr, nullptr, nullptr, false};
  const Setting writable = {"D:\\Programs", nullptr, nullptr, nullptr, nullptr, nullptr, true};
  struct Case {
    const char* in;
    Setting setting;
    const char* out;
  } cases[] = {
      {"$(winpath)", kPlain, "C:\\Windows\\"},
      {"$(WinPath)Fonts", kPlain, "C:\\Windows\\Fonts"},
      {"$(winpath)\\Fonts", kPlain, "C:\\Windows\\Fonts"},
      {"$(winpath)System32\\Drivers", kPlain, "C:\\Windows\\System32\\Drivers"},
      {"$(winsyspath)", kPlain, "C:\\Windows\\"},
      {"$(winsyspathsysfile)", kPlain, "C:\\Windows\\"},
      {"$(winsyspath)", writable, "C:\\Windows\\System32\\"},
      {"$(WINSYSPATHSYSFILE)x.ocx", writable, "C:\\Windows\\System32\\x.ocx"},
      {"$(programfiles)", kPlain, "D:\\Programs\\"},
      {"$(programfiles)Tools", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false}, "C:\\Tools"},
      {"$(commonfiles)", common, "D:\\Common\\"},
      {"$(commonfiles)", kPlain, "C:\\Windows\\"},
      {"$(commonfilessys)", common, "D:\\Common\\System\\"},
      {"$(commonfilessys)", {"D:\\Programs", "D:\\Common\\", nullptr, nullptr, nullptr, nullptr, false},
       "D:\\Common\\System\\"},
      {"$(commonfilessys)", kPlain, "C:\\Windows\\System32\\"},
      {"$(commonfilessys)", {"D:\\Programs", "", nullptr, nullptr, nullptr, nullptr, false},
       "C:\\Windows\\System32\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Apply(c.setting);
    EXPECT_EQ(ExpandPathMacros(c.in), c.out);
  }
}

// Three keys can name the fonts folder. Taken as machine, current user, default user, the last
// non-empty one wins; with none, Fonts under the Windows folder is used.
TEST_F(PathMacros, FontsPreferTheDefaultUserThenTheCurrentUser) {
  struct Case {
    const char* what;
    Setting setting;
    const char* out;
  } cases[] = {
      {"none set", kPlain, "C:\\Windows\\Fonts\\"},
      {"machine", {"D:\\Programs", nullptr, "F:\\MachineFonts", nullptr, nullptr, nullptr, false},
       "F:\\MachineFonts\\"},
      {"current user over machine",
       {"D:\\Programs", nullptr, "F:\\MachineFonts", "F:\\UserFonts\\", nullptr, nullptr, false}, "F:\\UserFonts\\"},
      {"default user over both",
       {"D:\\Programs", nullptr, "F:\\MachineFonts", "F:\\UserFonts", "F:\\DefaultFonts", nullptr, false},
       "F:\\DefaultFonts\\"},
      {"default user alone", {"D:\\Programs", nullptr, nullptr, nullptr, "F:\\DefaultFonts", nullptr, false},
       "F:\\DefaultFonts\\"},
      {"an empty value passes the earlier one on",
       {"D:\\Programs", nullptr, "F:\\MachineFonts", "", "", nullptr, false}, "F:\\MachineFonts\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Apply(c.setting);
    EXPECT_EQ(ExpandPathMacros("$(Fonts)"), c.out);
  }
}
