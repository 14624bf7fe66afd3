// catalogue_step.cpp: the catalogue step of Next on the welcome page, and the texts the program list and its description panel show.
#include "wizard/catalogue_step.h"

#include <vector>

#include "settings/setup_settings.h"
#include "catalogue/ini_value.h"
#include "catalogue/profile_cache.h"
#include "files/file_helpers.h"
#include "installer/install_record.h"
#include "installer/installed_release.h"
#include "installer/path_macros.h"
#include "platform/file_system.h"
#include "platform/own_module.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "transfer/url_text.h"
#include "wizard/catalogue_trust.h"
#include "platform/ui_text.h"

namespace {

const char* const kCatalogueName = "/programlist.ini";

// The program's own folder, so the catalogue lands in the download folder
// beside the program rather than under the install folder.
std::string ProgramFolder() {
  std::string folder = DirectoryPart(OwnModulePath());
  if (folder.empty()) return folder;
  return WithTrailingBackslash(LongPathName(folder));
}

// False when setup was canceled while the catalogue was being fetched, or
// when it was refused (over its bound, or by the publisher keys): the wizard
// then stays on the welcome page.
bool FetchCatalogue(CatalogueView& view, TransferState& transfer, std::string& cataloguePath) {
  view.ShowCatalogueFetching();
  view.ShowCacheFolder(ProgramFolder());
  transfer.TargetFile = kCatalogueName;
  cataloguePath = DownloadFile(transfer, SetupSettings.BaseUrl + kCatalogueName);
  if (IsCanceled(transfer)) return false;
  // Its size is checked and its signature comes into the same cache, before any key of it is read.
  bool trusted = VerifyFetchedCatalogue(transfer, cataloguePath);
  if (IsCanceled(transfer)) return false;
  view.ShowCacheFolder(ExpandPathMacros("$(AppPath)"));
  view.ShowCatalogueFetched();
  if (!trusted) view.ShowCatalogueRefused();
  return trusted;
}

void FillProgramList(CatalogueView& view, const std::string& cataloguePath) {
  // One check of the file for the whole fill, not three per program.
  ProfilePin pin(cataloguePath);
  int32_t count = LeadingWholeNumber(GetIniValue(cataloguePath, "Main", "Count"));
  if (count > kMostListedPrograms) count = kMostListedPrograms;
  // The folder the page offers; without a records folder no item looks for a record.
  const std::string folder = ExpandPathMacros("$(AppPath)");
  const bool recorded = FolderExists(InstallRecordFolder(folder));
  std::vector<std::string> texts;
  for (int32_t i = 0; i < count; ++i) {
    std::string text = ProgramItemText(cataloguePath, i);
    if (recorded) text += InstalledText(cataloguePath, ProgramSection(cataloguePath, i), folder);
    texts.push_back(text);
  }
  view.ShowPrograms(texts);
}

}  // namespace

std::string ProgramSection(const std::string& cataloguePath, int32_t index) {
  return GetIniValue(cataloguePath, "Main", "Program" + std::to_string(index));
}

std::string ProgramItemText(const std::string& cataloguePath, int32_t index) {
  std::string section = ProgramSection(cataloguePath, index);
  std::string text = GetIniValue(cataloguePath, section, "Name");
  std::string version = GetIniValue(cataloguePath, section, "Version");
  if (!version.empty()) text = UiText(IDS_PROGRAM_VERSION, {text, version});
  return text;
}

std::string InstalledText(const std::string& cataloguePath, const std::string& section,
                          const std::string& installFolder) {
  const InstalledRelease installed = ReadInstalledRelease(installFolder, section);
  if (!installed.installed) return "";
  if (!installed.versionKnown || installed.version.empty() ||
      installed.version == GetIniValue(cataloguePath, section, "Version"))
    return UiText(IDS_INSTALLED_MARK);
  return UiText(IDS_INSTALLED_VERSION_MARK, {installed.version});
}

std::string ProgramDescriptionText(const std::string& cataloguePath, int32_t index) {
  std::string section = ProgramSection(cataloguePath, index);
  std::string text = UrlDecode(GetIniValue(cataloguePath, section, "Description"));
  if (text.empty()) return "";
  return GetIniValue(cataloguePath, section, "Name") + "\r\n\r\n" + text;
}

bool RunCatalogueStep(CatalogueView& view, TransferState& transfer, std::string& cataloguePath) {
  if (cataloguePath.empty() || !FileExists(cataloguePath)) {
    if (!FetchCatalogue(view, transfer, cataloguePath)) return false;
  }
  if (!view.ProgramsListed()) FillProgramList(view, cataloguePath);
  return true;
}
