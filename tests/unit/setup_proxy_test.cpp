// setup_proxy_test.cpp: the proxy settings SetupMain takes over from the three Internet settings sources at load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "registry/registry_ops.h"
#include "support/test_world.h"

using std::string;

namespace {

// The position in this array is the index into enable and server of each Case row, so the order
// machine, user, default user has to stay the same in both places.
const char* const kRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS\\.Default"};
const string kSettings = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\";

// Marks a ProxyEnable that is not written at all, which differs from a stored 0: a later source's
// 0 overrides an earlier 1, while an absent one leaves the earlier value in force.
const int kAbsent = -1;

struct Case {
  const char* name;
  int enable[3];        // ProxyEnable per source (machine, user, default user); kAbsent leaves it out
  const char* server[3];  // ProxyServer per source; null leaves it out
  bool checked;
  const char* host;
  const char* port;
};

// The switch and the server are resolved separately, each from the last source that supplies one.
// In "user's 0 over machine's 1" the user turns the proxy off, yet host and port still come from
// the machine's "proxy:3128". A row therefore has to be read column by column, not source by
// source.
const Case kCases[] = {
    {"nothing set", {kAbsent, kAbsent, kAbsent}, {nullptr, nullptr, nullptr}, false, "", ""},
    {"machine only", {1, kAbsent, kAbsent}, {"proxy:8080", nullptr, nullptr}, true, "proxy", "8080"},
    {"default user's 0 wins", {1, 1, 0}, {"proxy:8080", nullptr, nullptr}, false, "proxy", "8080"},
    {"user's 1 over machine's 0", {0, 1, kAbsent}, {nullptr, "proxy:3128", nullptr}, true, "proxy", "3128"},
    {"user's 0 over machine's 1", {1, 0, kAbsent}, {"proxy:3128", nullptr, nullptr}, false, "proxy", "3128"},
    {"default user's 1 alone", {kAbsent, kAbsent, 1}, {nullptr, nullptr, "proxy:1"}, true, "proxy", "1"},
    {"enable as any non-zero", {kAbsent, 7, kAbsent}, {"proxy:1", nullptr, nullptr}, true, "proxy", "1"},
    {"no port", {1, kAbsent, kAbsent}, {"proxy", nullptr, nullptr}, true, "proxy", ""},
    {"colon last", {1, kAbsent, kAbsent}, {"proxy:", nullptr, nullptr}, true, "proxy", "80"},
    {"server empty", {1, 1, 1}, {"", "", ""}, false, "", ""},
    {"server missing", {1, kAbsent, kAbsent}, {nullptr, nullptr, nullptr}, false, "", ""},
    {"no host before the colon", {1, kAbsent, kAbsent}, {":8080", nullptr, nullptr}, false, "", ""},
    {"user's server over machine's", {1, kAbsent, kAbsent}, {"a:1", "b:2", nullptr}, true, "b", "2"},
    {"default user's server wins", {1, kAbsent, kAbsent}, {"a:1", "b:2", "c:3"}, true, "c", "3"},
    {"empty later server keeps earlier", {1, kAbsent, kAbsent}, {"a:1", "", nullptr}, true, "a", "1"},
};

// All rows run inside one test against the same registry paths, so a value left by one row would
// act as a source in the next.
void ClearProxyValues() {
  for (const char* root : kRoots) {
    DeleteRegValue(root + kSettings + "ProxyEnable");
    DeleteRegValue(root + kSettings + "ProxyServer");
  }
}

void PutProxyValues(const Case& c) {
  ClearProxyValues();
  for (int i = 0; i < 3; ++i) {
    string key = kRoots[i] + kSettings;
    // A source with neither value is skipped before its key is touched, so this helper does not
    // create the key for it.
    if (c.enable[i] == kAbsent && !c.server[i]) continue;
    CreateRegValue(key);
    // The key already ends in a backslash, so the value name is appended directly. The switch is
    // written explicitly as a DWORD, the server with the default type.
    if (c.enable[i] != kAbsent) SetRegValue(key + "ProxyEnable", RegValue(c.enable[i]), kRegDword);
    if (c.server[i]) SetRegValue(key + "ProxyServer", RegValue(c.server[i]));
  }
}

// SetupSettings is global, so the fixture keeps a copy and puts it back. The proxy values sit
// under fixed roots, outside the key from FreshTestKey, which is why TearDown has to clear them
// separately.
class ProxyTakeOver : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
  }
  void TearDown() override {
    ClearProxyValues();
    ResetPosixHost();
    SetupSettings = saved_;
  }
  SetupSettingsRecord saved_;
};

TEST_F(ProxyTakeOver, LaterSourcesWinAndAnEmptyHostUnchecks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PutProxyValues(c);
    // The values really landed where the case says (HKEY_USERS included).
    for (int i = 0; i < 3; ++i) {
      // Checking the stored number first separates a registry failure from a wrong choice by the
      // window. A failed ASSERT ends the whole test, so the remaining rows are not run.
      if (c.enable[i] != kAbsent)
        ASSERT_EQ(c.enable[i], GetRegValue(kRoots[i] + kSettings + "ProxyEnable").AsNumber()) << i;
    }
    // Each row needs its own window, created and shown only after its values are in the registry,
    // because the settings are taken over at load.
    SetupMain w;
    w.Show();
    EXPECT_EQ(c.checked ? 1 : 0, w.UseProxy->value);
    EXPECT_EQ(c.host, w.ProxyHost->caption);
    EXPECT_EQ(c.port, w.ProxyPort->caption);
    // The two labels and two fields are shown exactly when the box is checked. Their captions are
    // compared in either case: "default user's 0 wins" expects "proxy" and "8080" in hidden
    // fields.
    for (Control* field : {w.Label9, w.ProxyHost, w.Label10, w.ProxyPort})
      EXPECT_EQ(c.checked, field->IsShown()) << field->name;
  }
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
}

}  // namespace
