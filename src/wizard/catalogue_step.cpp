// catalogue_step.cpp: the catalogue step of Next on the welcome page, the program list's filling and its description panel.
#include "wizard/catalogue_step.h"

#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "catalogue/ini_value.h"
#include "catalogue/profile_cache.h"
#include "files/file_helpers.h"
#include "installer/path_macros.h"
#include "platform/own_module.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"
#include "transfer/url_text.h"
#include "wizard/catalogue_trust.h"

namespace {

const char* const kCatalogueName = "/programlist.ini";
const char* const kStartText = "Click \"Next\" to start.";

// The program's own folder, so the catalogue lands in the download folder
// beside the program rather than under the install folder.
std::string ProgramFolder() {
  std::string folder = DirectoryPart(OwnModulePath());
  if (folder.empty()) return folder;
  return WithTrailingBackslash(LongPathName(folder));
}

// False when setup was canceled while the catalogue was being fetched, or
// when the publisher keys refused it: the wizard then stays on the welcome page.
bool FetchCatalogue(SetupMain& w) {
  w.cmdNext->SetEnabled(false);
  // The option boxes and proxy fields must not change under the fetch.
  w.Page(0)->SetEnabled(false);
  w.Label6->SetCaption("Downloading program listing...");
  w.InstallPath->SetCaption(ProgramFolder());
  w.Transfer.TargetFile = kCatalogueName;
  w.CataloguePath = w.DownloadFile(SetupSettings.BaseUrl + kCatalogueName);
  if (w.SetupCanceled) return false;
  // Its signature comes into the same cache, before any key of it is read.
  bool trusted = VerifyFetchedCatalogue(w);
  if (w.SetupCanceled) return false;
  w.InstallPath->SetCaption(ExpandPathMacros("$(AppPath)"));
  w.Page(0)->SetEnabled(true);
  if (!trusted) {
    w.Label6->SetCaption(kStartText);
    w.cmdNext->SetEnabled(true);
    w.cmdNext->SetFocus();
  }
  return trusted;
}

void FillProgramList(SetupMain& w) {
  // One check of the file for the whole fill, not three per program.
  ProfilePin pin(w.CataloguePath);
  int32_t count = LeadingWholeNumber(GetIniValue(w.CataloguePath, "Main", "Count"));
  if (count > kMostListedPrograms) count = kMostListedPrograms;
  w.ProgramList->ClearItems();
  for (int32_t i = 0; i < count; ++i) w.ProgramList->AddItem(ProgramItemText(w.CataloguePath, i), i);
  w.Page(1)->SetVisible(true);
  w.Page(0)->SetVisible(false);
  w.Label6->SetCaption(kStartText);
}

}  // namespace

std::string ProgramSection(const std::string& cataloguePath, int32_t index) {
  return GetIniValue(cataloguePath, "Main", "Program" + std::to_string(index));
}

std::string ProgramItemText(const std::string& cataloguePath, int32_t index) {
  std::string section = ProgramSection(cataloguePath, index);
  std::string text = GetIniValue(cataloguePath, section, "Name");
  std::string version = GetIniValue(cataloguePath, section, "Version");
  if (!version.empty()) text += " v" + version;
  return text;
}

bool RunCatalogueStep(SetupMain& w) {
  if (w.CataloguePath.empty() || !FileExists(w.CataloguePath)) {
    if (!FetchCatalogue(w)) return false;
  }
  if (w.ProgramList->items.empty()) FillProgramList(w);
  return true;
}

void ShowProgramDescription(SetupMain& w) {
  int focus = w.ProgramList->listIndex;
  if (focus < 0 || focus >= static_cast<int>(w.ProgramList->items.size())) {
    HideProgramDescription(w);
    return;
  }
  std::string section = ProgramSection(w.CataloguePath, focus);
  std::string text = UrlDecode(GetIniValue(w.CataloguePath, section, "Description"));
  if (text.empty()) {
    HideProgramDescription(w);
    return;
  }
  w.FileDesc->SetCaption(GetIniValue(w.CataloguePath, section, "Name") + "\r\n\r\n" + text);
  w.DescBack->SetVisible(true);
}

void HideProgramDescription(SetupMain& w) { w.DescBack->SetVisible(false); }

void BindProgramListEvents(SetupMain& w) {
  SetupMain* window = &w;
  w.ProgramList->GotFocus = [window] { ShowProgramDescription(*window); };
  w.ProgramList->Click = [window] { ShowProgramDescription(*window); };
  w.ProgramList->LostFocus = [window] { HideProgramDescription(*window); };
}
