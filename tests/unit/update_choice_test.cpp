// update_choice_test.cpp: which installed programs an update run takes: another version or pin offered, current, not installed, gone from the catalogue.
#include "wizard/update_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/install_record.h"
#include "installer/uninstall_entry.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "support/test_files.h"
#include "support/test_world.h"

using std::string;
using std::vector;

namespace {

const string kPin1(64, 'a');
const string kPin2(64, 'b');

// One program as the catalogue lists it and as the install folder holds it.
struct Program {
  const char* section;
  bool listed;            // the catalogue lists it
  const char* version;    // its catalogue Version
  string pin;             // its archive's [SHA256] value; "" for none
  bool recorded;          // the install folder holds its record
  string record;          // the record's lines after its name
  const char* shown;      // its uninstall entry's DisplayVersion; nullptr for none
};

TEST(UpdateChoice, TakesTheInstalledProgramsWhoseReleaseDiffersAndNothingElse) {
  const Program programs[] = {
      {"Same", true, "2.1", kPin1, true, "release\t2.1\t" + kPin1 + "\r\n", "2.1"},
      {"Newer", true, "2.2", kPin1, true, "release\t2.1\t" + kPin1 + "\r\n", "2.1"},
      {"Rebuilt", true, "2.1", kPin2, true, "release\t2.1\t" + kPin1 + "\r\n", "2.1"},
      {"PinInCapitals", true, "2.1", string(64, 'A'), true, "release\t2.1\t" + kPin1 + "\r\n", nullptr},
      {"NewlyPinned", true, "2.1", kPin1, true, "release\t2.1\t\r\n", nullptr},
      {"Unpinned", true, "", "", true, "release\t\t\r\n", nullptr},
      {"NotInstalled", true, "1.0", "", false, "", "0.9"},
      {"OlderRecordSameVersion", true, "3.0", kPin1, true, "", "3.0"},
      {"OlderRecordOtherVersion", true, "3.1", "", true, "", "3.0"},
      {"OlderRecordNothingKnown", true, "3.0", "", true, "", nullptr},
      {"Gone", false, "1.0", "", true, "release\t1.0\t\r\n", nullptr},
  };
  const SetupSettingsRecord saved = SetupSettings;
  SetupSettings.MachineRegistryRoot = FreshTestKey();
  const string folder = FreshTestFolder();
  string main = "[Main]\r\n", sections, pins = "[SHA256]\r\n";
  vector<string> listed;
  for (const Program& p : programs) {
    const string archive = string("/files/") + p.section + ".zip";
    if (p.listed) {
      main += "Program" + std::to_string(listed.size()) + "=" + p.section + "\r\n";
      listed.push_back(p.section);
    }
    sections += string("[") + p.section + "]\r\nName=" + p.section + "\r\nVersion=" + p.version +
                "\r\nProgram=" + archive + "\r\n";
    if (!p.pin.empty()) pins += archive + "=" + p.pin + "\r\n";
    if (p.recorded) {
      PlantFile(InstallRecordPath(folder, p.section), string("darovad-install-record 1\r\nsection\t") + p.section +
                                                          "\r\nname\t" + p.section + "\r\n" + p.record);
    }
    if (p.shown != nullptr) {
      CreateRegValue(UninstallEntryKey(p.section));
      SetRegValue(UninstallEntryKey(p.section) + "DisplayVersion", RegValue(string(p.shown)), kRegSz);
    }
  }
  const string catalogue = folder + "programlist.ini";
  PlantFile(catalogue, main + "Count=" + std::to_string(listed.size()) + "\r\n" + sections + pins);

  const UpdateChoice choice = ChooseUpdates(catalogue, listed, folder);
  vector<string> update;
  for (int32_t index : choice.update) update.push_back(listed[index]);
  EXPECT_EQ((vector<string>{"Newer", "Rebuilt", "NewlyPinned", "OlderRecordOtherVersion", "OlderRecordNothingKnown"}),
            update);
  EXPECT_EQ((vector<string>{"Same", "PinInCapitals", "Unpinned", "OlderRecordSameVersion"}), choice.current);
  EXPECT_EQ((vector<string>{"Gone"}), choice.gone);

  // A folder without records: nothing at all.
  const UpdateChoice none = ChooseUpdates(catalogue, listed, FreshTestFolder());
  EXPECT_TRUE(none.update.empty() && none.current.empty() && none.gone.empty());
  SetupSettings = saved;
}

}  // namespace
