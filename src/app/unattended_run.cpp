// unattended_run.cpp: the quiet and passive runs: the catalogue, the selection and the install, pressed by the program.
#include "app/unattended_run.h"

#include <cstdint>
#include <vector>

#include "app/folder_writable.h"
#include "files/file_helpers.h"
#include "files/run_log.h"
#include "forms/setup_main.h"
#include "platform/file_system.h"
#include "settings/restart_needed.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"
#include "wizard/catalogue_step.h"
#include "wizard/install_run.h"
#include "wizard/update_choice.h"
#include "platform/ui_text.h"

namespace {

// The handler runs synchronously, so once this returns the caller can read the page and flags it
// left behind. Visibility is not checked, which lets a passive run press Next after hiding it.
void Press(Control* button) {
  if (button->Click) button->Click();
}

// A check box's change raises its click, as a click would: the handlers keep
// the other boxes consistent.
void SetBox(Control* box, bool on) { box->SetValue(on ? 1 : 0); }

std::vector<std::string> ListedSections(SetupMain& w) {
  std::vector<std::string> sections;
  for (size_t i = 0; i < w.ProgramList->items.size(); ++i) {
    sections.push_back(ProgramSection(w.CataloguePath, static_cast<int32_t>(i)));
  }
  return sections;
}

void LogSelected(SetupMain& w, const std::vector<std::string>& sections) {
  for (size_t i = 0; i < sections.size(); ++i) {
    if (w.ProgramList->selected.size() > i && w.ProgramList->selected[i]) {
      LogEvent("Selected " + sections[i] + ": " + w.ProgramList->items[i]);
    }
  }
}

// Selects the programs the command line names; false with *reason when the catalogue lacks one.
bool SelectPrograms(SetupMain& w, const CommandLineChoices& choices, std::string* reason) {
  const std::vector<std::string> sections = ListedSections(w);
  const int32_t listed = static_cast<int32_t>(sections.size());
  for (int32_t i = 0; i < listed; ++i) w.ProgramList->SetSelected(i, choices.allPrograms);
  for (const std::string& wanted : choices.programs) {
    bool found = false;
    for (int32_t i = 0; i < listed; ++i) {
      if (LowerCase(sections[i]) == LowerCase(wanted)) {
        w.ProgramList->SetSelected(i, true);
        found = true;
      }
    }
    if (!found) {
      *reason = UiText(IDS_NO_SUCH_PROGRAM, {wanted});
      return false;
    }
  }
  LogSelected(w, sections);
  return true;
}

// Selects the installed programs the catalogue offers another release of;
// false when there is none, which the log says.
bool SelectUpdates(SetupMain& w, const std::string& folder) {
  const std::vector<std::string> sections = ListedSections(w);
  const UpdateChoice choice = ChooseUpdates(w.CataloguePath, sections, folder);
  for (const std::string& section : choice.current) LogEvent("Current: " + section);
  for (const std::string& section : choice.gone)
    LogEvent("Left alone: " + section + " is installed, but the catalogue no longer lists it.");
  for (size_t i = 0; i < sections.size(); ++i) w.ProgramList->SetSelected(static_cast<int32_t>(i), false);
  for (int32_t index : choice.update) w.ProgramList->SetSelected(index, true);
  if (choice.update.empty()) {
    LogEvent(choice.current.empty() ? "Nothing to update: no program the catalogue lists is installed in " + folder
                                    : "Nothing to update: every installed program is the catalogue's release.");
    return false;
  }
  LogSelected(w, sections);
  return true;
}

// EnsureFolder's own result is not consulted: whether the folder exists afterwards and takes a
// probe file decides. The folder may therefore be created even when the answer is false.
bool FolderUsable(const std::string& folder) {
  if (folder.empty()) return false;
  EnsureFolder(folder);
  return FolderExists(folder) && IsFolderWritable(folder);
}

}  // namespace

void ApplyWindowChoices(SetupMain& w, const CommandLineChoices& choices) {
  // Only options that were given touch a box; the others keep the window's own state.
  if (choices.offline) SetBox(w.OfflineInstall, true);
  if (choices.downloadOnly) SetBox(w.DownloadOnly, true);
  if (choices.noProxy) SetBox(w.UseProxy, false);
  // Comes after noProxy, so a named host switches the proxy back on if both are set.
  if (!choices.proxyHost.empty()) {
    SetBox(w.UseProxy, true);
    w.ProxyHost->SetCaption(choices.proxyHost);
    w.ProxyPort->SetCaption(choices.proxyPort);
  }
  if (choices.noIcons) SetBox(w.AddIcons, false);
  if (choices.forceRuntime) SetBox(w.NoVersionCheck, true);
}

int RunUnattended(SetupMain& w, const CommandLineChoices& choices, std::string* reason) {
  ApplyWindowChoices(w, choices);
  // Nobody may watch the window: the log carries its figures, once a second.
  w.Transfer.LogFigures = true;
  LogEvent(std::string("Settings: ") + (w.OfflineInstall->value ? "offline" : "online") +
           (w.DownloadOnly->value ? ", download only" : "") +
           (w.UseProxy->value ? ", proxy " + w.ProxyHost->caption + ":" + w.ProxyPort->caption : ", no proxy") +
           (w.AddIcons->value ? ", icons" : ", no icons") + (w.NoVersionCheck->value ? ", runtime files forced" : ""));
  if (choices.passive) {
    // Cancel is the one button a person has here.
    w.cmdBack->SetVisible(false);
    w.cmdNext->SetVisible(false);
  }

  Press(w.cmdNext);  // the catalogue step
  if (w.SetupCanceled) return kExitCanceled;
  if (w.CurrentPage != 1 || w.CataloguePath.empty() || !FileExists(w.CataloguePath) ||
      w.ProgramList->items.empty()) {
    LogEvent("The catalogue could not be had.");
    return kExitNoCatalogue;
  }
  if (!choices.folder.empty()) w.InstallPath->SetCaption(WithTrailingBackslash(choices.folder));
  if (choices.update) {
    if (!SelectUpdates(w, w.InstallPath->caption)) return kExitInstalled;
  } else if (!SelectPrograms(w, choices, reason)) {
    return kExitWrongCommandLine;
  }
  Press(w.cmdNext);  // to the download page
  if (w.CurrentPage != 2) return kExitCanceled;

  const std::string folder = w.InstallPath->caption;
  LogEvent("Install folder: " + folder);
  if (!FolderUsable(folder)) {
    LogEvent("The install folder cannot be made or written: " + folder);
    return kExitFolderUnusable;
  }
  Press(w.cmdNext);  // Finish: the install run
  if (w.SetupCanceled) return kExitCanceled;
  if (w.LastInstallRun() != nullptr && w.LastInstallRun()->LackedRoom()) return kExitFolderUnusable;
  if (!SetupSettings.InstallSucceeded) return kExitIncomplete;
  return RestartNeeded() ? kExitRestartNeeded : kExitInstalled;
}
