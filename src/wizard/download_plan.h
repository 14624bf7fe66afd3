// download_plan.h: the runtime files that the selected programs need, drawn up from the catalogue before anything is fetched.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/file_pins.h"
#include "installer/install_run_record.h"

// Five lists that grow together, one element per runtime file to fetch, in
// the order in which the catalogue's entries were met.
struct DownloadPlan {
  std::vector<std::string> Url;          // Host followed by the entry's path
  std::vector<std::string> LocalName;    // the entry's RealName, by default its path
  std::vector<std::string> InstallSpec;  // the text after the entry's first "|", else "$(AppPath)"
  std::vector<std::string> SetValue;     // the entry's SetValue text, often ""
  std::vector<FilePin> Pin;              // from [SHA256], for the entry's path before its "|"
  int32_t Length() const { return static_cast<int32_t>(Url.size()); }
  // The URLs of entries left out because their file is installed and current, each once.
  std::vector<std::string> CurrentUrl;
};

// Walks the runtime entries (single entries and runtime groups) of the
// programs with these catalogue numbers, in the order given. An entry is left
// out when an earlier plan entry has the same URL (host without regard to
// letter case, path with it) or, while noVersionCheck is false, when
// NeedsRuntimeFile finds its DllName installed and current. A catalogue that
// cannot be read gives an empty plan. Entries beyond the keys a section holds
// all read alike, so huge counts cost no more than the catalogue's size.
DownloadPlan DrawUpDownloadPlan(const std::string& cataloguePath, const std::vector<int32_t>& programNumbers,
                                bool noVersionCheck);

// The key the plan tells URLs apart by: the host in lower case, then the path.
std::string PlanUrlKey(const std::string& url);

// Every runtime entry of the program section (single entries and runtime
// groups, each group once), in catalogue order, whether or not a plan would
// fetch it, its urlKey made by PlanUrlKey. A catalogue that cannot be read gives none.
std::vector<NeededRuntimeEntry> ProgramRuntimeEntries(const std::string& cataloguePath, const std::string& section);
