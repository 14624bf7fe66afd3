// download_wizard.h: the shown SetupMain a download test fetches through: a fresh machine key, online and without a proxy, into a fresh install folder.
#pragma once
#include <memory>
#include <string>

#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "support/test_world.h"

// Sets SetupSettings for the run (the caller keeps the old ones and puts them
// back) and shows the window with installFolder as its install folder, so that
// InstallSucceeded starts true and a run clears it only by failing.
inline std::unique_ptr<SetupMain> ShowDownloadWizard(const std::string& userAgentLine,
                                                     const std::string& installFolder) {
  SetupSettings.MachineRegistryRoot = FreshTestKey();
  SetupSettings.UserAgentLine = userAgentLine;
  auto window = std::make_unique<SetupMain>();
  window->Show();
  window->InstallPath->SetCaption(installFolder);
  window->UseProxy->SetValue(0);
  window->OfflineInstall->SetValue(0);
  SetupSettings.InstallSucceeded = true;
  return window;
}
