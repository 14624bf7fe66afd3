// download_plan.cpp: drawing up the download plan from the programs' runtime entries and runtime groups.
#include "wizard/download_plan.h"

#include <unordered_set>

#include "catalogue/ini_value.h"
#include "catalogue/profile_cache.h"
#include "installer/program_runtime_entries.h"
#include "installer/runtime_file.h"
#include "text/text_helpers.h"
#include "transfer/url_text.h"

namespace {

class PlanDrawing {
 public:
  PlanDrawing(const std::string& cataloguePath, bool noVersionCheck)
      : catalogue_(cataloguePath), noVersionCheck_(noVersionCheck),
        host_(GetIniValue(cataloguePath, "Main", "Host")) {}

  void AddProgram(int32_t number) {
    std::string section = GetIniValue(catalogue_, "Main", "Program" + std::to_string(number));
    std::unordered_set<std::string> groups;
    for (const ProgramRuntimeEntry& entry : ReadProgramRuntimeEntries(catalogue_, section)) {
      // A group an earlier program walked adds nothing the second time: its
      // entries are in the plan already or were found current.
      if (!entry.group.empty() && groupsWalked_.count(entry.group) != 0) continue;
      if (!entry.group.empty()) groups.insert(entry.group);
      Consider(entry);
    }
    groupsWalked_.insert(groups.begin(), groups.end());
  }

  DownloadPlan Plan() const { return plan_; }

 private:
  void Consider(const ProgramRuntimeEntry& entry) {
    std::string url = host_ + entry.path;
    std::string key = PlanUrlKey(url);
    if (planned_.count(key) != 0) return;
    if (!ShouldDownloadRuntimeFile(noVersionCheck_, entry.dllName, entry.installSpec)) {
      if (current_.insert(key).second) plan_.CurrentUrl.push_back(url);
      return;
    }
    planned_.insert(key);
    plan_.Url.push_back(url);
    plan_.LocalName.push_back(entry.localName);
    plan_.InstallSpec.push_back(entry.installSpec);
    plan_.SetValue.push_back(entry.setValue);
    plan_.Pin.push_back(GetFilePin(catalogue_, entry.path));
  }

  const std::string catalogue_;
  const bool noVersionCheck_;
  const std::string host_;
  DownloadPlan plan_;
  std::unordered_set<std::string> planned_;       // the keys of the plan's URLs
  std::unordered_set<std::string> current_;       // the keys of the URLs left out as current
  std::unordered_set<std::string> groupsWalked_;  // groups of earlier programs, lower-case
};

}  // namespace

DownloadPlan DrawUpDownloadPlan(const std::string& cataloguePath, const std::vector<int32_t>& programNumbers,
                                bool noVersionCheck) {
  // The whole plan from one version of the file, checked once.
  ProfilePin pin(cataloguePath);
  PlanDrawing drawing(cataloguePath, noVersionCheck);
  for (int32_t number : programNumbers) drawing.AddProgram(number);
  return drawing.Plan();
}

std::string PlanUrlKey(const std::string& url) { return LowerCase(UrlHostPart(url)) + UrlPathPart(url); }

std::vector<NeededRuntimeEntry> ProgramRuntimeEntries(const std::string& cataloguePath, const std::string& section) {
  ProfilePin pin(cataloguePath);
  const std::string host = GetIniValue(cataloguePath, "Main", "Host");
  std::vector<NeededRuntimeEntry> entries;
  for (const ProgramRuntimeEntry& entry : ReadProgramRuntimeEntries(cataloguePath, section)) {
    NeededRuntimeEntry needed;
    needed.urlKey = PlanUrlKey(host + entry.path);
    needed.installSpec = entry.installSpec;
    needed.dllName = entry.dllName;
    entries.push_back(needed);
  }
  return entries;
}
