// setup_main_install_files.cpp: the install run's downloads: each planned runtime file, then each selected program, fetched and installed in turn.
#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "catalogue/file_pins.h"
#include "catalogue/ini_value.h"
#include "files/file_helpers.h"
#include "installer/path_macros.h"
#include "installer/program_archive.h"
#include "installer/runtime_install.h"
#include "installer/zip_archive_io.h"
#include "platform/file_system.h"
#include "platform/event_loop.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "text/text_helpers.h"
#include "transfer/cache_path.h"
#include "wizard/download_plan.h"

namespace {

std::string WithLeadingSlash(const std::string& name) { return StartsWith(name, "/") ? name : "/" + name; }

// Every file the run fetches is a zip archive. One that came whole but does
// not open as one (a network's login page served in its place, say) was not
// delivered: the run is incomplete, and a copy in the cache goes, or the next
// run would take it as current. A part cut short stays for the next run to
// resume, and a copy beside the program is the user's own and stays.
void RejectUnreadableArchive(const std::string& archive) {
  if (!FileExists(archive) || IsReadableZipArchive(archive)) return;
  SetupSettings.InstallSucceeded = false;
  const std::string cache = CacheRoot();
  if (!cache.empty() && archive.compare(0, cache.size(), cache) == 0) DeleteOneFile(archive);
}

}  // namespace

// The file to hand to the installers: the local name's path, or where the
// file was received when only that holds it (a redirect, or a local name that
// differs from the URL's path). "" once setup was canceled, and when nothing
// of the file may be installed.
//
// A pinned file is installed only when it was delivered, that is when its
// bytes matched; under a publisher key a file without a pin is never fetched
// and counts as not delivered, so nothing the key does not vouch for is installed.
std::string SetupMain::FetchForInstall(const std::string& url, const std::string& localName, const FilePin& pin) {
  Transfer.TargetFile = WithLeadingSlash(localName);
  if (!SetupSettings.PublisherKeys.empty() && pin.kind == kNotPinned) {
    SetupSettings.InstallSucceeded = false;
    return "";
  }
  // Whether this file was delivered: DownloadFile only ever clears the flag.
  const bool before = SetupSettings.InstallSucceeded;
  SetupSettings.InstallSucceeded = true;
  std::string received = DownloadFile(url, pin);
  const bool delivered = SetupSettings.InstallSucceeded;
  SetupSettings.InstallSucceeded = before && delivered;
  if (SetupCanceled) return "";
  if (pin.kind != kNotPinned && !delivered) return "";
  std::string archive = Transfer.TargetFile;
  if (!FileExists(archive) && !received.empty() && FileExists(received)) archive = received;
  if (delivered) RejectUnreadableArchive(archive);
  return archive;
}

bool SetupMain::InstallRuntimeFiles(const DownloadPlan& plan, int32_t& doneSteps, int32_t totalSteps) {
  ProgressFile->SetVisible(true);
  ProgressTotal->SetVisible(true);
  for (int32_t m = 0; m < plan.Length(); ++m) {
    Label3->SetCaption("Downloading " + plan.Url[m] + " ...");
    std::string archive = FetchForInstall(plan.Url[m], plan.LocalName[m], plan.Pin[m]);
    if (SetupCanceled) return false;
    if (DownloadOnly->value == 0) {
      Label3->SetCaption("Installing " + plan.LocalName[m] + " ...");
      RunRecord.NoteRuntimeInstall(PlanUrlKey(plan.Url[m]),
                                   InstallRuntimeFile(archive, plan.InstallSpec[m], plan.SetValue[m]));
      PumpPendingEvents();
    }
    CountInstallStep(doneSteps, totalSteps);
    if (SetupCanceled) return false;
  }
  return true;
}

bool SetupMain::InstallPrograms(const std::vector<int32_t>& programs, int32_t& doneSteps, int32_t totalSteps) {
  for (int32_t number : programs) {
    // Read afresh for each program: the catalogue is never held in memory.
    std::string section = GetIniValue(CataloguePath, "Main", "Program" + std::to_string(number));
    std::string program = GetIniValue(CataloguePath, section, "Program");
    std::string url = GetIniValue(CataloguePath, "Main", "Host") + program;
    Label3->SetCaption("Downloading " + url + " ...");
    std::string archive = FetchForInstall(url, GetIniValue(CataloguePath, section, "ProgramRealName", program),
                                          GetFilePin(CataloguePath, program));
    if (SetupCanceled) return false;
    // "": a pinned archive that did not match, or one a key does not vouch for;
    // nothing of the program is installed, its registry key neither.
    if (DownloadOnly->value == 0 && !archive.empty()) {
      std::string name = GetIniValue(CataloguePath, section, "Name");
      Label3->SetCaption("Installing " + name + "...");
      ProgramInstallFacts facts;
      facts.installFolder = InstallPath->caption;
      facts.section = section;
      facts.name = name;
      facts.version = GetIniValue(CataloguePath, section, "Version");
      facts.folder =
          ExpandPathMacros(GetIniValue(CataloguePath, section, "InstallTo", ExpandPathMacros("$(AppPath)")));
      facts.linkName = GetIniValue(CataloguePath, section, "LinkName", name);
      const std::string exeFile = GetIniValue(CataloguePath, section, "EXEFile");
      facts.executableName = ProgramExecutableName(archive, exeFile);
      InstallProgramArchive(archive, facts.folder, facts.linkName, exeFile, AddIcons->value != 0, &facts.archive);
      facts.newRegKey = GetIniValue(CataloguePath, section, "NewRegKey");
      if (!facts.newRegKey.empty()) {
        facts.regKeyExisted = RegKeyExists(facts.newRegKey);
        CreateRegValue(facts.newRegKey);
      }
      facts.runtimeEntries = ProgramRuntimeEntries(CataloguePath, section);
      facts.setupCopy = SetupCopy;
      RunRecord.RecordProgram(facts);
      PumpPendingEvents();
    }
    CountInstallStep(doneSteps, totalSteps);
    if (SetupCanceled) return false;
  }
  return true;
}
