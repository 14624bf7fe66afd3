// uninstall_entry.cpp: the uninstall entry's key name, and the values a program's entry holds.
#include "installer/uninstall_entry.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_times.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"

const char kUninstallKey[] = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string UninstallEntryName(const std::string& machineRegistryRoot, const std::string& section) {
  // The names after the hive, less a leading "Software".
  std::string root = machineRegistryRoot;
  size_t hive = root.find('\\');
  root = hive == std::string::npos ? std::string() : root.substr(hive + 1);
  if (EqualNoCase(root.substr(0, 9), "Software\\")) root = root.substr(9);
  while (!root.empty() && root.back() == '\\') root.pop_back();
  std::string name = root.empty() ? section : root + "_" + section;
  for (char& c : name)
    if (c == '\\') c = '_';
  return name;
}

std::string UninstallEntryKey(const std::string& section) {
  return kUninstallKey + UninstallEntryName(SetupSettings.MachineRegistryRoot, section) + "\\";
}

namespace {

// Today's local date as yyyymmdd; UTC's when the local one cannot be told.
std::string LocalDateText() {
  SystemTime now = UtcNow();
  SystemTime local;
  if (UtcToLocal(now, &local)) now = local;
  char text[16];
  std::snprintf(text, sizeof text, "%04u%02u%02u", static_cast<unsigned>(now.year), static_cast<unsigned>(now.month),
                static_cast<unsigned>(now.day));
  return text;
}

// A text value, or none at all for an empty text: a rewritten entry keeps no stale one.
void SetOrDeleteText(const std::string& key, const char* name, const std::string& text) {
  if (text.empty()) DeleteRegValue(key + name);
  else SetRegValue(key + name, RegValue(text), kRegSz);
}

// One word of a command line as the C runtime splits it back: quoted when it
// holds a blank or a quote, with backslashes doubled before a quote.
std::string CommandLineWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

}  // namespace

std::string UninstallCommand(const std::string& setupCopy, const std::string& section) {
  return "\"" + setupCopy + "\" " + CommandLineWord("/uninstall=" + section);
}

void WriteUninstallEntry(const UninstallEntryFacts& facts) {
  const std::string key = UninstallEntryKey(facts.section);
  CreateRegValue(key);
  SetOrDeleteText(key, "DisplayName", facts.name.empty() ? facts.section : facts.name);
  SetOrDeleteText(key, "DisplayVersion", facts.version);
  SetOrDeleteText(key, "Publisher", SetupSettings.ProductFamily);
  SetOrDeleteText(key, "URLInfoAbout", SetupSettings.WebUrl);
  SetOrDeleteText(key, "InstallLocation", facts.installLocation);
  SetOrDeleteText(key, "DisplayIcon", facts.displayIcon);
  SetRegValue(key + "InstallDate", RegValue(LocalDateText()), kRegSz);
  // KiB, rounded up; a DWORD holds any size a record can sum to.
  const int64_t kib = facts.writtenBytes <= 0 ? 0 : (facts.writtenBytes + 1023) / 1024;
  SetRegValue(key + "EstimatedSize", RegValue(static_cast<double>(std::min<int64_t>(kib, 0x7fffffff))), kRegDword);
  SetRegValue(key + "NoModify", RegValue(1), kRegDword);
  SetRegValue(key + "NoRepair", RegValue(1), kRegDword);
  const std::string command = UninstallCommand(facts.setupCopy, facts.section);
  SetRegValue(key + "UninstallString", RegValue(command), kRegSz);
  SetRegValue(key + "QuietUninstallString", RegValue(command + " /quiet"), kRegSz);
}
