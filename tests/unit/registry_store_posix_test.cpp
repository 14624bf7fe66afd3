// registry_store_posix_test.cpp: the posix registry store's file, its fresh values and its handles.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/posix/posix_world.h"
#include "platform/posix/registry_store_posix.h"
#include "platform/registry_store.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"

namespace {

// A text that no test stores, so getting it back means the value is missing and not merely empty.
const RegValue kDefault("<default>");

// A file that does not exist reads as empty text, which the fresh world test relies on.
std::string ReadHostFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteHostFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

// Switches the world to a new root for one test and back to the process's own at the end.
class OtherWorld {
 public:
  // The fresh folder first: it sets up the process's world that WorldRoot then names.
  OtherWorld() : root_(HostPathOf(FreshTestFolder())), previous_(WorldRoot()) {}
  // Runs also when an ASSERT leaves the test early, so later tests get the process's own world
  // back.
  ~OtherWorld() { SetWorldRoot(previous_); }
  const std::string& root() const { return root_; }
  std::string file() const { return root_ + "/registry.dat"; }
  // Switching is a step of its own, so a test can name the new root first; setting a root also
  // loads the registry stored there.
  void Enter() { SetWorldRoot(root_); }

 private:
  // The order of these two members matters: they are initialised as declared, and the fresh folder
  // must be made before WorldRoot is asked.
  std::string root_;
  std::string previous_;
};

// One of the values a new world starts with, so its presence tells whether the fresh values were
// put in.
const char kProgramFiles[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ProgramFilesDir";

}  // namespace

TEST(RegistryStorePosix, ChangesSurviveAReload) {
  OtherWorld world;
  world.Enter();
  const std::string key = "HKEY_CURRENT_USER\\Software\\Kept\\";
  CreateRegValue(key + "Sub\\Deeper", "default");
  // The literal is split because "\xffb" would be read as one long hexadecimal escape.
  SetRegValue(key + "Text", "a\xff" "b");
  SetRegValue(key + "Word", -5, kRegDword);
  // The length is given because the text holds zero characters; without it the string would end
  // after "x".
  SetRegValue(key + "List", std::string("x\0y\0", 4), kRegMultiSz);
  SetRegValue(key + "Empty", "", kRegBinary);
  SetRegValue(key + "Odd Type", "raw", 0x7FFFFFFF);
  SetRegValue(key + "Gone", "soon");
  DeleteRegValue(key + "Gone");
  CreateRegValue(key + "Dropped");
  DeleteRegKey(key + "Dropped");
  SetRegValue(kProgramFiles, "D:\\Apps");
  // No save is called for: each change is already in the file. This copy is compared at the end to
  // show that loading leaves the file alone.
  std::string saved = ReadHostFile(world.file());

  SetWorldRoot(world.root());  // reloads from registry.dat
  EXPECT_EQ(GetRegValue(key + "Sub\\Deeper\\"), RegValue("default"));
  // Names are found in any letter case, though listing them gives the case they were written in.
  EXPECT_EQ(GetRegValue(key + "TEXT"), RegValue("a\xff" "b"));
  EXPECT_EQ(GetRegValue(key + "Word"), RegValue(-5));
  EXPECT_EQ(GetRegValue(key + "List"), RegValue(std::string("x\0y\0", 4)));
  EXPECT_EQ(GetRegValue(key + "Empty", kDefault), RegValue(""));
  EXPECT_EQ(GetRegValue(key + "Odd Type"), RegValue("raw"));
  EXPECT_EQ(GetRegValue(key + "Gone", kDefault), kDefault);
  EXPECT_EQ(EnumRegKey(key, 0), "Sub");
  EXPECT_EQ(EnumRegKey(key, 1), "") << "the deleted key stays deleted";
  // Names keep their case and values their order of writing.
  const char* order[] = {"Text", "Word", "List", "Empty", "Odd Type"};
  // The deleted "Gone" must leave no gap in the numbering.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EnumRegValue(key, i), order[i]);
  EXPECT_EQ(GetRegValue(kProgramFiles), RegValue("D:\\Apps")) << "a changed fresh value is not reset";
  EXPECT_EQ(ReadHostFile(world.file()), saved) << "loading writes nothing";
}

TEST(RegistryStorePosix, NewWorldHasFreshInstallValues) {
  OtherWorld world;
  world.Enter();
  EXPECT_EQ(GetRegValue(kProgramFiles), RegValue("C:\\Program Files"));
  EXPECT_EQ(GetRegValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CommonFilesDir"),
            RegValue("C:\\Program Files\\Common Files"));
  const std::string fonts = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Fonts";
  EXPECT_EQ(GetRegValue("HKEY_CURRENT_USER\\" + fonts), RegValue("C:\\Windows\\Fonts"));
  EXPECT_EQ(GetRegValue("HKEY_USERS\\.Default\\" + fonts), RegValue("C:\\Windows\\Fonts"));
  // The folder value belongs to users only, the current one and the default one, and not to the
  // machine.
  EXPECT_EQ(GetRegValue("HKEY_LOCAL_MACHINE\\" + fonts, kDefault), kDefault);
  EXPECT_EQ(ReadHostFile(world.file()), "") << "nothing is saved before a change";
}

TEST(RegistryStorePosix, DamagedFileGivesWhatCouldBeRead) {
  OtherWorld world;
  world.Enter();
  const std::string key = "HKEY_CURRENT_USER\\Software\\Damage\\";
  CreateRegValue(key);
  for (int i = 0; i < 4; ++i) SetRegValue(key + "v" + std::to_string(i), "value " + std::to_string(i));
  const std::string whole = ReadHostFile(world.file());
  ASSERT_FALSE(whole.empty());

  // Cut at every length: a value is either there whole or missing, and the
  // values before it are there.
  for (size_t length = 0; length <= whole.size(); ++length) {
    // The cuts run from an empty file to the whole one. One that falls inside the record of v2
    // must still give v0 and v1, with v2 and v3 missing.
    SCOPED_TRACE(length);
    WriteHostFile(world.file(), whole.substr(0, length));
    SetWorldRoot(world.root());
    // Set at the first missing value; one that can be read after that would mean the loader had
    // skipped over damage.
    bool missing = false;
    for (int i = 0; i < 4; ++i) {
      RegValue read = GetRegValue(key + "v" + std::to_string(i), kDefault);
      if (read == kDefault) {
        missing = true;
      } else {
        EXPECT_FALSE(missing) << "value " << i << " read after a missing one";
        EXPECT_EQ(read, RegValue("value " + std::to_string(i)));
      }
    }
    if (length == whole.size()) EXPECT_FALSE(missing);
  }

  struct Case {
    const char* name;
    std::string text;
    // Whether the fresh install values are expected. A file without the known first line counts as
    // a new world; one that has it is taken as it stands, even if nothing after that line can be
    // read, and gets no fresh values.
    bool fresh;
  } cases[] = {
      {"empty file", "", true},
      {"not this format", "REGEDIT4\n[HKEY_CURRENT_USER]\n", true},
      {"binary", std::string("\0\xff\n\n\x01", 5), true},
      {"bad hex", "DAROVAD-REGISTRY 1\nK 1 zz\n", false},
      {"root out of range", "DAROVAD-REGISTRY 1\nK 9 -\nV 1 1 61 00\n", false},
      {"value before key", "DAROVAD-REGISTRY 1\nV 1 1 61 00\n", false},
      {"size mismatch", "DAROVAD-REGISTRY 1\nK 1 -\nV 1 5 61 00\n", false},
      {"huge size", "DAROVAD-REGISTRY 1\nK 1 -\nV 1 99999999999999999999999 61 00\n", false},
      {"leading backslash", "DAROVAD-REGISTRY 1\nK 1 5c61\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile(world.file(), c.text);
    SetWorldRoot(world.root());
    EXPECT_EQ(GetRegValue(kProgramFiles, kDefault) == kDefault, !c.fresh);
    // Whatever is wrong with a record, it must not turn up as a value of the current user.
    EXPECT_EQ(GetRegValue("HKEY_CURRENT_USER\\a", kDefault), kDefault);
  }
}

TEST(RegistryStorePosix, EveryOperationClosesItsKey) {
  const std::string key = FreshTestKey();
  // Compared with the count afterwards and not with zero, so handles already open elsewhere in the
  // process do not matter.
  size_t before = OpenStoreKeyCount();
  CreateRegValue(key + "A", "x");
  // The calls below mix successes with failures such as a missing key, a missing value and an
  // index past the end, because an early return is where a handle is most easily left open.
  CreateRegValue(key + "A", "not a number", kRegDword);
  SetRegValue(key + "A\\v", 1.5, kRegDword);
  SetRegValue(key + "A\\w", "1e99", kRegDword);
  SetRegValue(key + "Missing\\v", "x");
  GetRegValue(key + "A\\v");
  GetRegValue(key + "A\\");
  GetRegValue(key + "A\\missing");
  GetRegValue(key + "Missing\\v");
  EnumRegValue(key + "A", 0);
  EnumRegValue(key + "A", 7);
  EnumRegKey(key, 0);
  DeleteRegValue(key + "A\\v");
  DeleteRegValue(key + "A\\missing");
  DeleteRegKey(key + "A");
  GetRegValue("HKEY_CURRENT_USER\\Name");
  EXPECT_EQ(OpenStoreKeyCount(), before);
}

TEST(RegistryStorePosix, ReloadEndsOpenHandlesAndRootsHaveWineRules) {
  OtherWorld world;
  world.Enter();
  StoreKey key = 0;
  // Held as a plain handle because the reload below ends it.
  ASSERT_EQ(StoreCreateKey(kRootCurrentUser, "Software\\H", kKeyQueryValue, &key), 0);
  SetWorldRoot(world.root());
  uint32_t size = 0;
  EXPECT_EQ(StoreQueryValue(key, "", nullptr, nullptr, &size), kStoreInvalidHandle);
  // The reload drops the handle from the count as well, though nobody closed it.
  EXPECT_EQ(OpenStoreKeyCount(), 0u);

  StoreKey none = 0;
  EXPECT_EQ(StoreOpenKey(kRootPerformanceData, "x", kKeyQueryValue, &none), kStoreInvalidHandle);
  EXPECT_EQ(StoreOpenKey(kRootDynData, "x", kKeyQueryValue, &none), kStoreFileNotFound);
  EXPECT_EQ(StoreCreateKey(kRootDynData, "x", kKeyQueryValue, &none), kStoreAccessDenied);
  StoreKeyOwner dynamic;
  // An empty subkey name opens the root itself. That succeeds even with the right to set values,
  // yet setting one is refused.
  ASSERT_EQ(StoreCreateKey(kRootDynData, "", kKeySetValue, dynamic.out()), 0);
  EXPECT_EQ(StoreSetValue(dynamic.get(), "v", kRegBinary, nullptr, 0), kStoreAccessDenied);
  EXPECT_EQ(StoreDeleteKey(kRootCurrentUser, ""), kStoreAccessDenied) << "a root cannot go";

  // A handle without the create right cannot make subkeys (Windows checks; Wine does not).
  StoreKeyOwner readOnly;
  ASSERT_EQ(StoreCreateKey(kRootCurrentUser, "Software\\H", kKeyQueryValue, readOnly.out()), 0);
  EXPECT_EQ(StoreCreateKey(readOnly.get(), "new", kKeyQueryValue, &none), kStoreAccessDenied);
  StoreKeyOwner existing;
  // An existing key is simply opened by the create call.
  EXPECT_EQ(StoreCreateKey(kRootCurrentUser, "Software", kKeyQueryValue, existing.out()), 0);

  std::string deep = "Software";
  // "Software" and 511 more make 512 levels, the deepest path allowed; one further level is
  // refused below.
  for (int i = 0; i < 511; ++i) deep += "\\k";
  StoreKeyOwner deepest;
  EXPECT_EQ(StoreCreateKey(kRootCurrentUser, deep, kKeyQueryValue, deepest.out()), 0);
  EXPECT_EQ(StoreCreateKey(kRootCurrentUser, deep + "\\k", kKeyQueryValue, &none), kStoreInvalidParameter)
      << "512 levels at most";
  // Windows key names hold at most 255 characters, so 256 is the shortest length that must fail.
  EXPECT_EQ(StoreCreateKey(kRootCurrentUser, std::string(256, 'n'), kKeyQueryValue, &none),
            kStoreInvalidParameter);
}
