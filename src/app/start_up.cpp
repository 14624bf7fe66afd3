// start_up.cpp: the start-up routine that fills SetupSettings and shows SetupMain.
#include "app/start_up.h"

#include "app/folder_writable.h"
#include "catalogue/catalogue_signature.h"
#include "forms/resource_ids.h"
#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "settings/user_agent_line.h"
#include "settings/version_text.h"
#include "files/file_helpers.h"
#include "platform/own_module.h"

namespace {

// A key resource that does not parse still counts as a key, one that verifies
// nothing: a build given a broken key file must refuse every catalogue, not
// fall back to trusting all of them.
std::vector<P256PublicKey> BuiltInPublisherKeys() {
  std::vector<P256PublicKey> keys;
  for (const std::string& text : OwnModuleResources(PUBLISHER_KEY_TYPE)) {
    P256PublicKey key;
    if (!ParsePublicKeyText(text, &key)) key = P256PublicKey();
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

void FillSetupSettings() {
  ModuleVersion version = {0, 0, 0, 0};
  if (!OwnModuleVersion(&version)) version = ModuleVersion{0, 0, 0, 0};
  SetupSettings.VersionText = MakeVersionText(version);
  SetupSettings.UserAgentLine = MakeUserAgentLine(SetupSettings.VersionText);
  SetupSettings.SystemFolderWritable = IsFolderWritable(SystemFolder());
  SetupSettings.BaseUrl = LoadResourceString(IDS_BASE_URL);
  SetupSettings.DefaultFolderName = LoadResourceString(IDS_DEFAULT_FOLDER);
  SetupSettings.StartMenuGroup = LoadResourceString(IDS_START_MENU_GROUP);
  SetupSettings.MachineRegistryRoot = LoadResourceString(IDS_MACHINE_REGISTRY_ROOT);
  SetupSettings.ProductFamily = LoadResourceString(IDS_PRODUCT_FAMILY);
  SetupSettings.WebUrl = LoadResourceString(IDS_WEB_URL);
  SetupSettings.PublisherKeys = BuiltInPublisherKeys();
}

SetupMain& StartSetup(bool hidden) {
  FillSetupSettings();
  // Made once and never destroyed: the process ends from inside its unload
  // handler, and no exit-time destructor should outlive the platform's host.
  static SetupMain* window = new SetupMain;
  if (hidden) {
    window->LoadHidden();
  } else {
    window->Show();
  }
  return *window;
}
