// install_run_prepare.cpp: the install run's preparation: the remembered folder, the setup's copy and catalogue in it, the Setup wizard shortcut, the catalogue at hand.
#include "wizard/install_run.h"

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/own_module.h"
#include "platform/setup_toolkit.h"
#include "registry/registry_ops.h"
#include "text/text_helpers.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "wizard/catalogue_trust.h"
#include "platform/ui_text.h"

namespace {

const char kCatalogueName[] = "/programlist.ini";
const char kCatalogueInDownload[] = "download\\programlist.ini";
const char kSignatureInDownload[] = "download\\programlist.ini.sig";

// The running program's file name without its extension.
std::string OwnBaseName() {
  std::string name = FileNamePart(OwnModulePath());
  std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The program's file name in its long form, as it lies in ownFolder; "" when
// its long form cannot be told.
std::string OwnLongName(const std::string& ownFolder) {
  std::string full = LongPathName(ownFolder + OwnBaseName() + ".exe");
  std::string folder = LongPathName(ownFolder);
  if (full.size() <= folder.size()) return "";
  std::string name = full.substr(folder.size());
  // The product's own name keeps its brand spelling in the install folder.
  if (LowerCase(name) == "darovad.exe") name = "DARovad.exe";
  return name;
}

}  // namespace

void InstallRun::Prepare() {
  view_.ShowInstallStarting();

  // Remembered as the user chose it, before anything is fetched.
  CreateRegValue(SetupSettings.MachineRegistryRoot);
  SetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath", RegValue(choices_.installFolder));
  EnsureFolder(choices_.installFolder);
  installFolder_ = WithTrailingBackslash(choices_.installFolder);
  view_.ShowInstallFolder(installFolder_);
  const std::string& installFolder = installFolder_;
  const std::string ownName = OwnLongName(ProgramFolder());
  setupCopy_ = installFolder + (ownName.empty() ? OwnBaseName() + ".exe" : ownName);

  if (LowerCase(installFolder) != LowerCase(ProgramFolder())) MakeInstallFolderRunnable();

  // Also into the program's own folder and when only downloading.
  if (choices_.addIcons) {
    fCreateShellFolder(SetupSettings.StartMenuGroup);
    fCreateShellLink(SetupSettings.StartMenuGroup, "Setup wizard",
                     LongPathName(installFolder + OwnBaseName() + ".exe"), "");
  }

  if (cataloguePath_.empty() || !FileExists(cataloguePath_)) {
    view_.ShowActivity(UiText(IDS_FETCHING_CATALOGUE));
    // The cache is the install folder's now.
    transfer_.TargetFile = kCatalogueName;
    cataloguePath_ = DownloadFile(transfer_, SetupSettings.BaseUrl + kCatalogueName);
    // A refused catalogue leaves the path "": the run installs nothing and ends incomplete.
    if (!Canceled()) VerifyFetchedCatalogue(transfer_, cataloguePath_);
  }
}

// The setup program and, online, the catalogue go into the install folder, so
// the setup can be run again from there, offline. Every failure is passed over.
void InstallRun::MakeInstallFolderRunnable() {
  const std::string& installFolder = installFolder_;
  const std::string ownFolder = ProgramFolder();
  if (ownFolder.empty()) return;
  const std::string ownName = OwnLongName(ownFolder);
  if (!ownName.empty()) CopyOneFile(ownFolder + ownName, LongPathName(installFolder + ownName), false);

  if (IsChecked(transfer_.OfflineInstall)) return;  // the catalogue stays where it was found
  EnsureFolder(installFolder + "download");
  const std::string ownCatalogue = ownFolder + kCatalogueInDownload;
  // Deleted only once it is safe in the install folder: a failed copy must not lose it.
  if (CopyOneFile(ownCatalogue, installFolder + kCatalogueInDownload, false)) DeleteOneFile(ownCatalogue);
  // The signature goes with it, so that the offline run from there verifies too.
  const std::string ownSignature = ownFolder + kSignatureInDownload;
  if (FileExists(ownSignature) && CopyOneFile(ownSignature, installFolder + kSignatureInDownload, false))
    DeleteOneFile(ownSignature);
  RemoveOneFolder(ownFolder + "download");  // only when nothing else is left in it
  cataloguePath_ = installFolder + kCatalogueInDownload;
}
