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

class PlanDrawing {
 public:
  PlanDrawing(const std::string& cataloguePath, bool noVersionCheck)
      : catalogue_(cataloguePath), noVersionCheck_(noVersionCheck),
        host_(GetIniValue(cataloguePath, "Main", "Host")) {}

  void AddProgram(int32_t number) {
    std::string section = GetIniValue(catalogue_, "Main", "Program" + std::to_string(number));
    int32_t runtimeCount = LeadingWholeNumber(GetIniValue(catalogue_, section, "RuntimeCount"));
    for (int32_t j : CatalogueEntryNumbers(catalogue_, section, runtimeCount)) AddRuntimeEntry(section, j);
  }

  DownloadPlan Plan() const { return plan_; }

 private:
  void AddRuntimeEntry(const std::string& section, int32_t j) {
    std::string key = "File" + std::to_string(j);
    std::string v = GetIniValue(catalogue_, section, key);
    int32_t c = LeadingWholeNumber(GetIniValue(catalogue_, v, "Count", 0));
    if (c == 0) {
      Consider(RuntimeEntry{host_ + v, BeforeBar(v), GetIniValue(catalogue_, section, key + "RealName", BeforeBar(v)),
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
      Consider(RuntimeEntry{host_ + path, BeforeBar(path), GetIniValue(catalogue_, v, entryKey + "RealName", BeforeBar(path)),
                            GetIniValue(catalogue_, v, entryKey + "DllName"),
                            GetIniValue(catalogue_, v, entryKey + "SetValue")});
    }
  }

  void Consider(const RuntimeEntry& entry) {
    std::string::size_type bar = entry.value.find('|');
    std::string url = entry.value.substr(0, bar);
    std::string installSpec = bar == std::string::npos ? std::string(kDefaultInstallSpec) : entry.value.substr(bar + 1);
    std::string key = LowerCase(UrlHostPart(url)) + UrlPathPart(url);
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
  const std::string host_;
  DownloadPlan plan_;
  std::unordered_set<std::string> planned_;       // the keys of the plan's URLs
  std::unordered_set<std::string> groupsWalked_;  // group section names, lower-case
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
