// uninstall_entry.cpp: the uninstall entry's key name, and the values a program's entry holds.
#include "installer/uninstall_entry.h"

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
