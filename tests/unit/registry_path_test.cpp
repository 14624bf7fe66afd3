// registry_path_test.cpp: RegistryPath splitting and how registry values read as text and number.
#include <gtest/gtest.h>

#include <string>

#include "registry/reg_value.h"
#include "registry/registry_path.h"

using namespace std::string_literals;

// The root is the text before the first backslash, the value name what follows the last one, and
// the key path whatever lies between. So "HKEY_CLASSES_ROOT\a\\b" gives the key path "a\" and the
// name "b", and a path with no backslash gives nothing at all.
TEST(RegistryPath, SplitsRootKeyPathAndValueName) {
  struct Case {
    std::string path;
    // Zero for a root that is not spelled exactly: lower case, a short form or a trailing space.
    // The rest of the path is split all the same.
    StoreKey root;
    std::string keyPath, valueName;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\A\\B\\Value", kRootLocalMachine, "Software\\A\\B", "Value"},
      {"HKEY_LOCAL_MACHINE\\Software\\A\\B\\", kRootLocalMachine, "Software\\A\\B", ""},
      {"HKEY_CURRENT_USER\\Name", kRootCurrentUser, "", "Name"},
      {"HKEY_CURRENT_USER\\", kRootCurrentUser, "", ""},
      {"HKEY_CLASSES_ROOT\\a\\\\b", kRootClassesRoot, "a\\", "b"},
      {"HKEY_USERS\\.Default\\x", kRootUsers, ".Default", "x"},
      {"HKEY_PERFORMANCE_DATA\\x", kRootPerformanceData, "", "x"},
      {"HKEY_CURRENT_CONFIG\\x", kRootCurrentConfig, "", "x"},
      {"HKEY_DYN_DATA\\x", kRootDynData, "", "x"},
      {"hkey_local_machine\\Software\\V", 0, "Software", "V"},
      {"HKLM\\Software\\V", 0, "Software", "V"},
      {"HKEY_LOCAL_MACHINE \\V", 0, "", "V"},
      {"\\Software\\V", 0, "Software", "V"},
      {"HKEY_LOCAL_MACHINE", 0, "", ""},
      {"", 0, "", ""},
      {"HKEY_CURRENT_USER\\a\0b\\c\0d"s, kRootCurrentUser, "a\0b"s, "c\0d"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RegistryPathParts parts = SplitRegistryPath(c.path);
    EXPECT_EQ(parts.root, c.root);
    EXPECT_EQ(parts.keyPath, c.keyPath);
    EXPECT_EQ(parts.valueName, c.valueName);
  }
  // With the closing backslash a split puts everything into the key path and leaves the value name
  // empty. One that is already there is not doubled.
  EXPECT_EQ(KeyPathForm("HKEY_CURRENT_USER\\A"), "HKEY_CURRENT_USER\\A\\");
  EXPECT_EQ(KeyPathForm("HKEY_CURRENT_USER\\A\\"), "HKEY_CURRENT_USER\\A\\");
  EXPECT_EQ(KeyPathForm(""), "\\");
}

TEST(RegValue, TextAndNumberForms) {
  struct Case {
    RegValue value;
    std::string text;
    double number;
  } cases[] = {
      {RegValue(), "", 0},
      {12, "12", 12},
      {12.5, "12.5", 12.5},
      {-3, "-3", -3},
      {-0.0, "0", 0},
      {1000, "1000", 1000},
      {0.1, "0.1", 0.1},
      {2147483647, "2147483647", 2147483647},
      {-2147483647.0 - 1, "-2147483648", -2147483648.0},
      {1e20, "1e+20", 1e20},
      {" 12abc", " 12abc", 12},
      {"abc", "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.AsText(), c.text);
    // Text gives the number it begins with, after leading spaces, and zero when there is none: "
    // 12abc" reads as 12.
    EXPECT_EQ(c.value.AsNumber(), c.number);
  }
  EXPECT_EQ(RegValue(12), RegValue(12.0));
  EXPECT_NE(RegValue(12), RegValue("12")) << "kinds differ";
  // Both read as empty text, yet they differ, so a missing value can be told from an empty one.
  EXPECT_NE(RegValue(), RegValue(""));
  EXPECT_EQ(RegValue(), RegValue());
}
