// registry_contract_test.cpp: the registry operations and their store behave like Windows on both platforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "registry/registry_path.h"
#include "support/test_world.h"
#include "text/text_helpers.h"

namespace {

// Kind and contents in one text, so that a failure shows both.
std::string Show(const RegValue& value) {
  // Comparing these texts compares the kind as well: the number 5 shows as "number 5" and the text
  // "5" as "text [5] (1 bytes)". The byte count gives away NULs inside a text, which print as
  // nothing.
  switch (value.kind) {
    case RegValue::kNumber: return "number " + value.AsText();
    case RegValue::kText: return "text [" + value.text + "] (" + std::to_string(value.text.size()) + " bytes)";
    default: return "none";
  }
}

// The error starts at -1, so a result that was never filled in does not look like success, which
// is 0.
struct Stored {
  long error = -1;
  uint32_t type = 0;
  std::string bytes;
};

// A value's type and bytes as the store gives them, read past the module.
Stored ReadStored(const std::string& path) {
  Stored stored;
  RegistryPathParts parts = SplitRegistryPath(path);
  // The owner closes the key on each of the returns below, so the early ones need no cleaning up.
  StoreKeyOwner key;
  stored.error = StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue, key.out());
  if (stored.error) return stored;
  uint32_t size = 0;
  // A null buffer asks for the type and size alone; the second query fetches the bytes.
  stored.error = StoreQueryValue(key.get(), parts.valueName, &stored.type, nullptr, &size);
  if (stored.error) return stored;
  // One byte more than needed keeps data() from being null for an empty value, which would turn
  // the second query into another question about the size.
  std::vector<unsigned char> data(size + 1);
  stored.error = StoreQueryValue(key.get(), parts.valueName, &stored.type, data.data(), &size);
  // The extra byte is left out, so the text has exactly the stored length, NULs included.
  stored.bytes.assign(data.begin(), data.begin() + size);
  return stored;
}

// Writes bytes no SetRegValue call would make, into an existing key.
long WriteStored(const std::string& path, uint32_t type, const std::string& bytes) {
  RegistryPathParts parts = SplitRegistryPath(path);
  StoreKeyOwner key;
  // Opening does not create: a missing key comes back as the error, and the caller sees it in its
  // own assertion.
  if (long error = StoreOpenKey(parts.root, parts.keyPath, kKeySetValue, key.out())) return error;
  return StoreSetValue(key.get(), parts.valueName, type, reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<uint32_t>(bytes.size()));
}

bool KeyExists(const std::string& keyPath) {
  // The key-path form ends with a backslash. Without it the last part of the path would be split
  // off as a value name, and the parent key would be tested instead.
  RegistryPathParts parts = SplitRegistryPath(KeyPathForm(keyPath));
  StoreKeyOwner key;
  return StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue, key.out()) == 0;
}

// A new key that exists, ending with a backslash.
std::string MadeTestKey() {
  std::string key = FreshTestKey();
  // No value is passed, so the key is made without a default value. Tests that enumerate values or
  // expect the unnamed one to be missing rely on that.
  CreateRegValue(key);
  return key;
}

// The size is given because building a string from a plain literal stops at the first NUL. It may
// count the literal's own closing NUL: Bytes("abc", 4) is the three letters and the terminator.
std::string Bytes(const char* text, size_t size) { return std::string(text, size); }

// A text that no test stores. Getting it back means the value was read as missing, which a plain
// none could not show apart from other results.
const RegValue kDefault("<default>");

}  // namespace

TEST(RegistryContract, WritesEachTypeInItsByteForm) {
  // A value to write, the type to write it as, the bytes the store must then hold, and what
  // GetRegValue must make of those bytes. Bytes and reading are checked apart, so two errors that
  // cancel out on the round trip still show.
  struct Case {
    RegValue value;
    uint32_t type;
    std::string bytes;
    RegValue read;
  };
  // Numbers are rounded with halves going to the even neighbour, 12.5 to 12 and 13.5 to 14, and
  // are stored lowest byte first, so 14 is 0e 00 00 00. Text types get one closing NUL added, also
  // the multi-string: its four bytes become five. Text given for a number may have spaces around
  // it and a sign, so " -2.5 " becomes -2.
  const Case cases[] = {
      {"abc", kRegSz, Bytes("abc", 4), "abc"},
      {"%SystemRoot%\\x", kRegExpandSz, Bytes("%SystemRoot%\\x", 15), "%SystemRoot%\\x"},  // not expanded
      {Bytes("a\0b\0", 4), kRegMultiSz, Bytes("a\0b\0", 5), Bytes("a\0b\0", 4)},
      {"xyz", kRegBinary, "xyz", "xyz"},
      {"ab", 11, "ab", "ab"},  // any other type: the bytes alone
      {"", kRegBinary, "", ""},  // an empty non-text value is still a value
      {12.5, kRegDword, Bytes("\x0c\0\0\0", 4), 12},
      {13.5, kRegDword, Bytes("\x0e\0\0\0", 4), 14},
      {-1, kRegDword, "\xff\xff\xff\xff", -1},
      {-2147483648.0, kRegDword, Bytes("\0\0\0\x80", 4), static_cast<int>(-2147483647 - 1)},
      {2147483647, kRegDword, "\xff\xff\xff\x7f", 2147483647},
      {0x12345678, kRegDwordBigEndian, "\x78\x56\x34\x12", 0x12345678},  // no byte swap
      {" -2.5 ", kRegDword, "\xfe\xff\xff\xff", -2},
      {"+7", kRegDwordBigEndian, Bytes("\x07\0\0\0", 4), 7},
      {RegValue(), kRegDword, Bytes("\0\0\0\0", 4), 0},
      {12.5, kRegSz, Bytes("12.5", 5), "12.5"},
      {-3, kRegExpandSz, Bytes("-3", 3), "-3"},
      {"", kRegSz, Bytes("", 1), kDefault},  // an empty text reads as missing
      {RegValue(), kRegSz, Bytes("", 1), kDefault},
  };
  std::string key = MadeTestKey();
  int n = 0;
  for (const Case& c : cases) {
    // A name of its own for each case: had a write been refused, the value would be missing rather
    // than left over from the case before.
    std::string path = key + "v" + std::to_string(++n);
    SCOPED_TRACE(path + " " + Show(c.value) + " as type " + std::to_string(c.type));
    SetRegValue(path, c.value, c.type);
    Stored stored = ReadStored(path);
    ASSERT_EQ(stored.error, 0);
    EXPECT_EQ(stored.type, c.type);
    EXPECT_EQ(stored.bytes, c.bytes);
    EXPECT_EQ(Show(GetRegValue(path, kDefault)), Show(c.read));
  }
  SetRegValue(key + "plain", "p");
  EXPECT_EQ(ReadStored(key + "plain").type, kRegSz) << "type 1 when none is given";
}

TEST(RegistryContract, ValueWithoutWholeNumberFormWritesNothing) {
  // Exponents, hex digits, inner spaces and a lone sign or point are no numbers here. The rest are
  // out of range after rounding: 2147483647.5 goes to the even 2147483648, one more than a signed
  // 32-bit number holds.
  const RegValue values[] = {"abc", "12abc", "", " ", "1e3", "0x10", "1 2", "-", ".",
                             "2147483648", "-2147483649", "99999999999999999999",
                             2147483648.0, 2147483647.5, -2147483648.5 - 1, std::nan(""), INFINITY};
  std::string key = MadeTestKey();
  for (uint32_t type : {kRegDword, kRegDwordBigEndian}) {
    for (const RegValue& value : values) {
      SCOPED_TRACE(Show(value) + " as type " + std::to_string(type));
      // The old text is written again in each round. If the unusable value were stored as 0, or
      // the old one removed, the comparison below would fail.
      SetRegValue(key + "kept", "old");
      SetRegValue(key + "kept", value, type);
      EXPECT_EQ(Show(GetRegValue(key + "kept")), Show("old"));
      // The key is there already, so this call could at most write its default value. The path
      // ends with a backslash, hence ReadStored looks for the unnamed value and must not find it.
      CreateRegValue(key, value, type);
      EXPECT_EQ(ReadStored(key).error, kStoreFileNotFound) << "no default value written";
    }
  }
  SetRegValue(key + "edge", -2147483648.5, kRegDword);  // halves to the even -2147483648
  EXPECT_EQ(Show(GetRegValue(key + "edge")), Show(static_cast<int>(-2147483647 - 1)));
}

TEST(RegistryContract, ReadsStoredBytesByType) {
  struct Case {
    uint32_t type;
    std::string bytes;
    RegValue read;
  };
  // These bytes go in through WriteStored, because SetRegValue writes finished forms only. A
  // number shorter than four bytes is filled up with zeros, 01 02 giving 0x0201 or 513, and no
  // bytes give 0; a longer one counts as missing. A text without contents counts as missing too,
  // whereas an empty binary value is returned as an empty text.
  const Case cases[] = {
      {kRegDword, "\xff\xff\xff\xff", -1},
      {kRegDword, "\x01\x02", 0x0201},  // the high bytes 0
      {kRegDword, Bytes("\x01\0\0\0\0\0", 6), kDefault},  // longer than 4 bytes
      {kRegDword, "", 0},
      {kRegDwordBigEndian, Bytes("\x01\0\0\0", 4), 1},
      {kRegSz, "", kDefault},
      {kRegSz, Bytes("", 1), kDefault},
      {kRegSz, Bytes("a\0b\0", 4), Bytes("a\0b", 3)},  // only the last NUL goes
      {kRegSz, "abc", "abc"},  // the ANSI reader supplies a missing NUL
      {kRegExpandSz, Bytes("%PATH%", 7), "%PATH%"},
      {kRegMultiSz, Bytes("a\0b\0", 5), Bytes("a\0b\0", 4)},
      {kRegBinary, "", ""},
      {kRegBinary, Bytes("\0\xff", 2), Bytes("\0\xff", 2)},
  };
  std::string key = MadeTestKey();
  int n = 0;
  for (const Case& c : cases) {
    std::string path = key + "r" + std::to_string(++n);
    SCOPED_TRACE(path + " type " + std::to_string(c.type) + " of " + std::to_string(c.bytes.size()) + " bytes");
    ASSERT_EQ(WriteStored(path, c.type, c.bytes), 0);
    EXPECT_EQ(Show(GetRegValue(path, kDefault)), Show(c.read));
  }
  // r1 is the first case of the table, the number -1, and r6 the sixth, a text of no bytes.
  // Inserting a case before them changes what these two lines read.
  EXPECT_EQ(Show(GetRegValue(key + "r1")), Show(-1)) << "no default needed for a stored value";
  EXPECT_EQ(Show(GetRegValue(key + "r6")), Show(RegValue())) << "no value without a default";
}

TEST(RegistryContract, PathNamesRootKeyAndValue) {
  std::string key = MadeTestKey();
  SetRegValue(key, "default value");  // the path ends with a backslash: the unnamed value
  Stored stored = ReadStored(key);
  // Thirteen letters and the closing NUL.
  EXPECT_EQ(stored.bytes, Bytes("default value", 14));
  EXPECT_EQ(Show(GetRegValue(key)), Show("default value"));

  SetRegValue(key + "Named", "n");
  EXPECT_EQ(Show(GetRegValue(key + "NAMED")), Show("n")) << "value names ignore case";

  // One backslash: a value right under the root.
  std::string rootValue = "HKEY_CURRENT_USER\\DARovadTest" + std::to_string(std::hash<std::string>()(key));
  SetRegValue(rootValue, "under root");
  EXPECT_EQ(Show(GetRegValue(rootValue)), Show("under root"));
  DeleteRegValue(rootValue);
  EXPECT_EQ(Show(GetRegValue(rootValue, kDefault)), Show(kDefault));

  // Root names compare exactly; a path without a backslash names nothing.
  SetRegValue(key + "V", "old");
  // The rest keeps its leading backslash, so putting another root before it gives a complete path
  // that differs in the root alone.
  std::string rest = key.substr(std::string("HKEY_CURRENT_USER").size());
  for (const char* root : {"hkey_current_user", "HKEY_Current_User", "HKCU", "HKEY_CURRENT_USER ", ""}) {
    SCOPED_TRACE(root);
    std::string path = root + rest + "V";
    EXPECT_EQ(Show(GetRegValue(path, kDefault)), Show(kDefault));
    // Writing under a wrong root must not fall back to the right one. The old value of V and the
    // absence of the key Made show that neither call reached the test key.
    SetRegValue(path, "new");
    CreateRegValue(root + rest + "Made\\");
    EXPECT_EQ(Show(GetRegValue(key + "V")), Show("old"));
    EXPECT_FALSE(KeyExists(key + "Made"));
  }
  for (const char* path : {"HKEY_CURRENT_USER", "", "ProgramFilesDir"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Show(GetRegValue(path, kDefault)), Show(kDefault));
    // Nothing is read back after this write; the call has only to return for a path without a key.
    SetRegValue(path, "x");
  }
}

TEST(RegistryContract, NewInstallationValues) {
  FreshTestKey();  // natively: the test process's own world, not the current folder's
  const std::string version = "Software\\Microsoft\\Windows\\CurrentVersion\\";
  // SOFTWARE here and Software below reach the same key, since key names ignore case. The
  // lower-case root further down is refused, because root names do not.
  EXPECT_EQ(Show(GetRegValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ProgramFilesDir")),
            Show("C:\\Program Files"));
  EXPECT_EQ(Show(GetRegValue("HKEY_LOCAL_MACHINE\\" + version + "CommonFilesDir")),
            Show("C:\\Program Files\\Common Files"));
  EXPECT_EQ(Show(GetRegValue("hkey_local_machine\\" + version + "ProgramFilesDir", kDefault)), Show(kDefault));
  // Wine spells the Windows folder in lower case.
  for (const char* root : {"HKEY_CURRENT_USER\\", "HKEY_USERS\\.Default\\"}) {
    SCOPED_TRACE(root);
    std::string fonts = GetRegValue(root + version + "Explorer\\Shell Folders\\Fonts").AsText();
    EXPECT_TRUE(EqualNoCase(fonts, "C:\\Windows\\Fonts")) << fonts;
  }
  // The value is missing in a new installation, so the number passed as the default comes back
  // unchanged, as a number.
  EXPECT_EQ(Show(GetRegValue("HKEY_USERS\\.Default\\Control Panel\\Desktop\\WindowMetrics\\CaptionWidth", -270)),
            Show(-270));
}

TEST(RegistryContract, CreateRegValueMakesTheWholePath) {
  std::string key = FreshTestKey();
  CreateRegValue(key + "A\\B");  // no trailing backslash: the key-path form adds it
  EXPECT_TRUE(KeyExists(key + "A"));
  EXPECT_TRUE(KeyExists(key + "A\\B"));
  // A missing key would give the same error, so this says something about the value only because
  // the key was found just before.
  EXPECT_EQ(ReadStored(key + "A\\B\\").error, kStoreFileNotFound) << "no value given, none written";

  CreateRegValue(key + "A\\B", "x");
  Stored stored = ReadStored(key + "A\\B\\");
  EXPECT_EQ(stored.type, kRegSz);
  EXPECT_EQ(stored.bytes, Bytes("x", 2));

  SetRegValue(key + "A\\B\\kept", "k");
  // The type may change along with the value: the text "x" gives way to a number of four bytes.
  // Other values of the key are not touched, which the value named kept shows.
  CreateRegValue(key + "A\\B\\", 5, kRegDword);  // exists: opened, default overwritten
  stored = ReadStored(key + "A\\B\\");
  EXPECT_EQ(stored.type, kRegDword);
  EXPECT_EQ(stored.bytes, Bytes("\x05\0\0\0", 4));
  EXPECT_EQ(Show(GetRegValue(key + "A\\B\\kept")), Show("k"));

  SetRegValue(key + "Missing\\V", "v");  // SetRegValue never creates its key
  EXPECT_FALSE(KeyExists(key + "Missing"));
  EXPECT_EQ(Show(GetRegValue(key + "Missing\\V", kDefault)), Show(kDefault));
  CreateRegValue(key + "Missing\\");
  // The same call that had no effect above works once the key exists, so the missing key was what
  // stopped it.
  SetRegValue(key + "Missing\\V", "v");
  EXPECT_EQ(Show(GetRegValue(key + "Missing\\V")), Show("v"));
}

TEST(RegistryContract, DeletesAndEnumerates) {
  std::string key = MadeTestKey();
  SetRegValue(key + "One", "1");
  SetRegValue(key + "two", 2, kRegDword);
  // 254 letters are the longest name EnumRegValue returns. One letter more is stored without
  // trouble but enumerates as an empty text.
  std::string longName(254, 'n');
  SetRegValue(key + longName, "fits");
  SetRegValue(key + longName + "n", "too long for the name buffer");
  std::vector<std::string> names;
  // The four indexes cover the four stored values. The empty name among the results belongs to the
  // value whose name is too long, not to an unnamed value, as the key has none. Since an index
  // past the end gives "" as well, a caller cannot take an empty name as proof that the list is
  // finished.
  for (int32_t i = 0; i < 4; ++i) names.push_back(EnumRegValue(key, i));
  std::sort(names.begin(), names.end());  // Windows keeps them as written; Wine sorts them
  EXPECT_EQ(names, (std::vector<std::string>{"", "One", longName, "two"}));
  EXPECT_EQ(EnumRegValue(key, 4), "");
  EXPECT_EQ(EnumRegValue(key, -1), "");

  // Made in the order b, A, C and listed as A, b, C: subkeys come sorted with case ignored, so
  // their indexes can be checked without sorting first.
  for (const char* sub : {"b", "A", "C"}) CreateRegValue(key + sub);
  CreateRegValue(key + "b\\deep");
  // The key is named with and without its closing backslash, and both forms must list the same
  // subkeys.
  const std::string keyNoSlash = key.substr(0, key.size() - 1);
  EXPECT_EQ(EnumRegKey(keyNoSlash, 0), "A");
  EXPECT_EQ(EnumRegKey(key, 1), "b");
  EXPECT_EQ(EnumRegKey(key, 2), "C");
  EXPECT_EQ(EnumRegKey(key, 3), "");
  EXPECT_EQ(EnumRegKey(key + "Missing", 0), "");
  EXPECT_EQ(EnumRegValue(key + "Missing", 0), "");

  DeleteRegValue(key + "one");
  EXPECT_EQ(Show(GetRegValue(key + "One", kDefault)), Show(kDefault));
  DeleteRegValue(key + "nothing here");
  DeleteRegKey(key + "C");
  EXPECT_FALSE(KeyExists(key + "C"));
  DeleteRegKey(key + "b");  // still has a subkey: the store keeps it
  EXPECT_TRUE(KeyExists(key + "b\\deep"));
  // The subkey goes first, after which its parent can be deleted, here under its name in the other
  // case. Index 1 then finds nothing, because the remaining keys move up.
  DeleteRegKey(key + "b\\deep\\");
  DeleteRegKey(key + "B");
  EXPECT_FALSE(KeyExists(key + "b"));
  EXPECT_EQ(EnumRegKey(key, 0), "A");
  EXPECT_EQ(EnumRegKey(key, 1), "");
}

TEST(RegistryStoreContract, HandlesKeepTheirAccessRights) {
  std::string key = MadeTestKey();
  CreateRegValue(key + "sub");
  SetRegValue(key + "v", "1");
  RegistryPathParts parts = SplitRegistryPath(key);
  char name[64];
  uint32_t size = sizeof name;
  const unsigned char data[] = "x";

  // The query right covers reading and listing values. Writing, deleting and listing subkeys
  // through the same handle are refused, though the key itself would allow them through another
  // handle.
  StoreKeyOwner query;
  ASSERT_EQ(StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue, query.out()), 0);
  EXPECT_EQ(StoreSetValue(query.get(), "w", kRegSz, data, 2), kStoreAccessDenied);
  EXPECT_EQ(StoreDeleteValue(query.get(), "v"), kStoreAccessDenied);
  EXPECT_EQ(StoreEnumKey(query.get(), 0, name, &size), kStoreAccessDenied);
  // The call replaces size with the length of the name it found, so the buffer's size is assigned
  // anew within the argument. An assignment yields the variable itself, whose address can be
  // taken.
  EXPECT_EQ(StoreEnumValue(query.get(), 0, name, &(size = sizeof name)), 0);

  // The set right does not include reading: neither querying nor listing values works through this
  // handle.
  StoreKeyOwner set;
  ASSERT_EQ(StoreOpenKey(parts.root, parts.keyPath, kKeySetValue, set.out()), 0);
  uint32_t type = 0;
  EXPECT_EQ(StoreQueryValue(set.get(), "v", &type, nullptr, &size), kStoreAccessDenied);
  EXPECT_EQ(StoreEnumValue(set.get(), 0, name, &(size = sizeof name)), kStoreAccessDenied);
  EXPECT_EQ(StoreSetValue(set.get(), "w", kRegSz, data, 2), 0);

  StoreKeyOwner subkeys;
  ASSERT_EQ(StoreOpenKey(parts.root, parts.keyPath, kKeyEnumerateSubKeys, subkeys.out()), 0);
  EXPECT_EQ(StoreEnumKey(subkeys.get(), 0, name, &(size = sizeof name)), 0);
  // The returned size counts the three letters without the closing NUL, although the buffer must
  // have room for it.
  EXPECT_EQ(std::string(name, size), "sub");
}

TEST(RegistryStoreContract, ErrorsAndBuffers) {
  std::string key = MadeTestKey();
  SetRegValue(key + "Mixed", "hello");
  RegistryPathParts parts = SplitRegistryPath(key);
  StoreKeyOwner owner;
  // With all three rights on the handle, the errors below come from names and buffer sizes and not
  // from refused access.
  ASSERT_EQ(StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue | kKeySetValue | kKeyEnumerateSubKeys,
                         owner.out()), 0);
  StoreKey k = owner.get();

  uint32_t type = 0;
  uint32_t size = 0;
  EXPECT_EQ(StoreQueryValue(k, "missing", &type, nullptr, &size), kStoreFileNotFound);
  EXPECT_EQ(StoreDeleteValue(k, "missing"), kStoreFileNotFound);
  EXPECT_EQ(StoreDeleteKey(k, "missing"), kStoreFileNotFound);
  // Starts as 1 so that the check after the failed opening can see it set to 0; a caller then
  // holds no leftover handle.
  StoreKey none = 1;
  EXPECT_EQ(StoreOpenKey(k, "missing", kKeyQueryValue, &none), kStoreFileNotFound);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(StoreOpenKey(0, "Software", kKeyQueryValue, &none), kStoreInvalidHandle);

  // "hello" takes six bytes with its NUL and the buffer has three. The call reports the size
  // needed, so a caller can allocate that much and ask again.
  unsigned char small[3];
  size = sizeof small;
  EXPECT_EQ(StoreQueryValue(k, "MIXED", &type, small, &size), kStoreMoreData);
  EXPECT_EQ(size, 6u) << "the size the data needs";
  char name[8];
  // For names the size passed in counts the NUL, so "Mixed" fails with 5 and fits with 6. The size
  // handed back does not count it, which is why it can be used as the string's length.
  size = 5;
  EXPECT_EQ(StoreEnumValue(k, 0, name, &size), kStoreMoreData) << "five letters and a NUL";
  size = 6;
  ASSERT_EQ(StoreEnumValue(k, 0, name, &size), 0);
  EXPECT_EQ(std::string(name, size), "Mixed");
  EXPECT_EQ(StoreEnumValue(k, 1, name, &(size = sizeof name)), kStoreNoMoreItems);

  SetRegValue(key + "MIXED", "again");  // same value: the name keeps its first case
  EXPECT_EQ(StoreEnumValue(k, 0, name, &(size = sizeof name)), 0);
  EXPECT_EQ(std::string(name, size), "Mixed");
  EXPECT_EQ(Show(GetRegValue(key + "mixed")), Show("again"));

  StoreKey same = 0;
  EXPECT_EQ(StoreOpenKey(kRootCurrentUser, "", kKeyQueryValue, &same), 0);
  EXPECT_EQ(same, kRootCurrentUser) << "a root opens as itself";
  // Closing a root succeeds, so an owner may hold one without treating it specially.
  EXPECT_EQ(StoreCloseKey(same), 0);

  struct PathCase {
    const char* subKey;
    long error;
  };
  CreateRegValue(key + "a\\b");
  // Case, a doubled backslash and a closing one are accepted in a subkey path; a leading backslash
  // is an error.
  const PathCase paths[] = {{"a\\b", 0}, {"A\\B", 0}, {"a\\\\b", 0}, {"a\\", 0}, {"\\a", kStoreBadPathname}};
  for (const PathCase& p : paths) {
    SCOPED_TRACE(p.subKey);
    StoreKeyOwner opened;
    EXPECT_EQ(StoreOpenKey(k, p.subKey, kKeyQueryValue, opened.out()), p.error);
  }
}

TEST(RegistryStoreContract, DeletedKeysAndTheirHandles) {
  std::string key = MadeTestKey();
  CreateRegValue(key + "parent\\child");
  RegistryPathParts parts = SplitRegistryPath(key);
  StoreKeyOwner base;
  ASSERT_EQ(StoreOpenKey(parts.root, parts.keyPath, kKeyQueryValue, base.out()), 0);

  EXPECT_EQ(StoreDeleteKey(base.get(), "parent"), kStoreAccessDenied) << "a key with subkeys stays";
  EXPECT_TRUE(KeyExists(key + "parent\\child"));

  // A bare handle instead of an owner, because the test closes it twice itself to see the second
  // close refused.
  StoreKey child = 0;
  ASSERT_EQ(StoreOpenKey(base.get(), "parent\\child", kKeyQueryValue | kKeySetValue | kKeyEnumerateSubKeys, &child),
            0);
  // The base handle was opened with the query right only, and yet the deletion works: removing a
  // subkey asks no further right of the handle it goes through.
  EXPECT_EQ(StoreDeleteKey(base.get(), "PARENT\\CHILD"), 0);
  const unsigned char data[] = "x";
  uint32_t type = 0;
  uint32_t size = 0;
  char name[16];
  // The open handle outlives its key. Operations through it report the deletion, and it still has
  // to be closed, which succeeds once.
  EXPECT_EQ(StoreSetValue(child, "v", kRegSz, data, 2), kStoreKeyDeleted);
  EXPECT_EQ(StoreQueryValue(child, "v", &type, nullptr, &size), kStoreKeyDeleted);
  EXPECT_EQ(StoreEnumKey(child, 0, name, &(size = sizeof name)), kStoreKeyDeleted);
  CreateRegValue(key + "parent\\child");  // a new key of the same name is another key
  // The handle belongs to the key it opened, not to the path. If it were looked up again by name,
  // this write would land in the new key.
  EXPECT_EQ(StoreSetValue(child, "v", kRegSz, data, 2), kStoreKeyDeleted);
  EXPECT_EQ(StoreCloseKey(child), 0);
  EXPECT_EQ(StoreCloseKey(child), kStoreInvalidHandle);
}

TEST(RegistryContract, AKeyGoesWithEveryKeyBelowIt) {
  // The name alone; the first CreateRegValue below makes the base on its way down to Deeper.
  const std::string base = FreshTestKey();
  const std::string key = base + "Editor\\";
  CreateRegValue(key + "Recent\\Deeper\\");
  CreateRegValue(key + "Options\\");
  SetRegValue(key + "Options\\Size", RegValue(12), kRegDword);
  SetRegValue(key + "Name", RegValue("x"));
  CreateRegValue(base + "Editor2\\");  // a sibling whose name starts alike
  EXPECT_FALSE(RegKeyEmpty(key));
  DeleteRegKey(key);
  EXPECT_TRUE(RegKeyExists(key)) << "a key with subkeys does not go by itself";

  // The tree has two levels below one branch, a second branch with a value, and a value of its
  // own, so the deletion must work from the lowest keys upwards: a key that still has subkeys
  // cannot be deleted.
  EXPECT_TRUE(DeleteRegKeyTree(key));
  EXPECT_FALSE(RegKeyExists(key));
  EXPECT_TRUE(RegKeyExists(base + "Editor2\\"));
  EXPECT_TRUE(RegKeyEmpty(base + "Editor2\\"));
  EXPECT_TRUE(DeleteRegKeyTree(key)) << "a missing key is gone already";
  // A bare root, the Software key right under it in two spellings, and an unknown root are
  // refused. A call that accepted one of the first three would take other programs' settings with
  // it, so these paths must be turned down before anything is deleted.
  for (const char* whole : {"HKEY_CURRENT_USER\\", "HKEY_CURRENT_USER\\Software\\", "HKEY_CURRENT_USER\\software",
                            "NO_SUCH_ROOT\\Software\\x\\"})
    EXPECT_FALSE(DeleteRegKeyTree(whole)) << whole;
  // The sibling lies under Software, so finding it still there confirms that the refused calls
  // deleted nothing on their way to answering false.
  EXPECT_TRUE(RegKeyExists(base + "Editor2\\"));
  DeleteRegKeyTree(base);
}
