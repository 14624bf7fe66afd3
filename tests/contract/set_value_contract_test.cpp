// set_value_contract_test.cpp: the registry value a runtime entry's SetValue text writes, on both platforms.
#include <gtest/gtest.h>

#include "settings/setup_settings.h"
#include "installer/set_value.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"

namespace {

TEST(WriteSetValue, CreatesTheKeyAndStoresTheExpandedText) {
  // The root is a global setting, so it is kept here and restored at the end for the tests that
  // follow.
  std::string savedRoot = SetupSettings.MachineRegistryRoot;
  SetupSettings.MachineRegistryRoot = FreshTestKey();
  CreateRegValue(SetupSettings.MachineRegistryRoot);
  // Stored without a closing backslash; the expected texts show that one is added before anything
  // is joined to it.
  SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue("C:\\Demo Apps"));
  std::string key = FreshTestKey();
  // The text splits at the first bar only, so "a|b" survives whole. A missing or empty second part
  // stores the application folder itself, and an absolute path is stored unchanged.
  struct Case {
    std::string text, path, stored;
  } cases[] = {
      {key + "Deep\\Er\\Name|C:\\x\\y", key + "Deep\\Er\\Name", "C:\\x\\y"},
      {key + "Bare", key + "Bare", "C:\\Demo Apps\\"},
      {key + "Empty|", key + "Empty", "C:\\Demo Apps\\"},
      {key + "Macro|$(AppPath)bin\\tool.exe", key + "Macro", "C:\\Demo Apps\\bin\\tool.exe"},
      {key + "Bars|a|b", key + "Bars", "C:\\Demo Apps\\a|b"},  // a relative text lies under the folder
      {key + "Sub\\|default", key + "Sub\\", "C:\\Demo Apps\\default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteSetValue(c.text);
    EXPECT_EQ(GetRegValue(c.path), RegValue(c.stored));
  }
  // An empty text and a path without any backslash name no value to write; both calls must simply
  // return.
  WriteSetValue("");
  WriteSetValue("NoRoot|x");
  EXPECT_EQ(EnumRegValue(key + "Deep\\Er\\", 1), "");
  SetupSettings.MachineRegistryRoot = savedRoot;
}

}  // namespace
