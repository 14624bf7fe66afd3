// download_plan.cpp: drawing up the download plan from the programs' runtime entries and runtime groups.
#include "wizard/download_plan.h"

#include <unordered_set>

#include "catalogue/entry_numbers.h"
#include "catalogue/ini_value.h"
#include "catalogue/profile_cache.h"
#include "installer/runtime_file.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"
#include "transfer/url_text.h"

namespace {

const char kDefaultInstallSpec[] = "$(AppPath)";

// The text up to the first "|", all of it without one.
std::string BeforeBar(const std::string& text) { return text.substr(0, text.find('|')); }

// One runtime file entry as the catalogue gives it, before its URL is split.
struct RuntimeEntry {
  std::string value;  // Host followed by the entry's value: the URL, then "|" and the install specification
  std::string path;   // the entry's value before its first "|", the key of its pin
  std::string localName;
  std::string dllName;
  std::string setValue;
};

// Walks the runtime entries of program sections, each group once per walk.
class RuntimeEntryWalk {
 public:
  explicit RuntimeEntryWalk(const std::string& cataloguePath)
      : catalogue_(cataloguePath), host_(GetIniValue(cataloguePath, "Main", "Host")) {}

  template <typename Visit>
  void WalkSection(const std::string& section, const Visit& visit) {
    int32_t runtimeCount = LeadingWholeNumber(GetIniValue(catalogue_, section, "RuntimeCount"));
    for (int32_t j : CatalogueEntryNumbers(catalogue_, section, runtimeCount)) WalkEntry(section, j, visit);
  }

 private:
  template <typename Visit>
  void WalkEntry(const std::string& section, int32_t j, const Visit& visit) {
    std::string key = "File" + std::to_string(j);
    std::string v = GetIniValue(catalogue_, section, key);
    int32_t c = LeadingWholeNumber(GetIniValue(catalogue_, v, "Count", 0));
    if (c == 0) {
      visit(RuntimeEntry{host_ + v, BeforeBar(v), GetIniValue(catalogue_, section, key + "RealName", BeforeBar(v)),
                         GetIniValue(catalogue_, section, key + "DllName"),
                         GetIniValue(catalogue_, section, key + "SetValue")});
      return;
    }
    // A group walked once adds nothing the second time: its entries are in the
    // plan already or were found current.
    if (!groupsWalked_.insert(LowerCase(v)).second) return;
    for (int32_t n : CatalogueEntryNumbers(catalogue_, v, c)) {
      std::string entryKey = "File" + std::to_string(n);
      std::string path = GetIniValue(catalogue_, v, entryKey, "0");
      visit(RuntimeEntry{host_ + path, BeforeBar(path), GetIniValue(catalogue_, v, entryKey + "RealName", BeforeBar(path)),
                         GetIniValue(catalogue_, v, entryKey + "DllName"),
                         GetIniValue(catalogue_, v, entryKey + "SetValue")});
    }
  }

  const std::string catalogue_;
  const std::string host_;
  std::unordered_set<std::string> groupsWalked_;  // group section names, lower-case
};

// The entry's URL and install specification, split at its first "|".
void SplitEntryValue(const std::string& value, std::string* url, std::string* installSpec) {
  std::string::size_type bar = value.find('|');
  *url = value.substr(0, bar);
  *installSpec = bar == std::string::npos ? std::string(kDefaultInstallSpec) : value.substr(bar + 1);
}

class PlanDrawing {
 public:
  PlanDrawing(const std::string& cataloguePath, bool noVersionCheck)
      : catalogue_(cataloguePath), noVersionCheck_(noVersionCheck), walk_(cataloguePath) {}

  void AddProgram(int32_t number) {
    std::string section = GetIniValue(catalogue_, "Main", "Program" + std::to_string(number));
    walk_.WalkSection(section, [this](const RuntimeEntry& entry) { Consider(entry); });
  }

  DownloadPlan Plan() const { return plan_; }

 private:
  void Consider(const RuntimeEntry& entry) {
    std::string url, installSpec;
    SplitEntryValue(entry.value, &url, &installSpec);
    std::string key = PlanUrlKey(url);
    if (planned_.count(key) != 0) return;
    if (!ShouldDownloadRuntimeFile(noVersionCheck_, entry.dllName, installSpec)) return;
    planned_.insert(key);
    plan_.Url.push_back(url);
    plan_.LocalName.push_back(entry.localName);
    plan_.InstallSpec.push_back(installSpec);
    plan_.SetValue.push_back(entry.setValue);
    plan_.Pin.push_back(GetFilePin(catalogue_, entry.path));
  }

  const std::string catalogue_;
  const bool noVersionCheck_;
  RuntimeEntryWalk walk_;
  DownloadPlan plan_;
  std::unordered_set<std::string> planned_;  // the keys of the plan's URLs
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
  std::vector<NeededRuntimeEntry> entries;
  RuntimeEntryWalk walk(cataloguePath);
  walk.WalkSection(section, [&entries](const RuntimeEntry& entry) {
    NeededRuntimeEntry needed;
    std::string url;
    SplitEntryValue(entry.value, &url, &needed.installSpec);
    needed.urlKey = PlanUrlKey(url);
    needed.dllName = entry.dllName;
    entries.push_back(needed);
  });
  return entries;
}
