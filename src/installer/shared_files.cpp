// shared_files.cpp: SharedDLLs counts up and down, and setup's marks on the runtime files it put in place.
#include "installer/shared_files.h"

#include "registry/registry_ops.h"
#include "settings/setup_settings.h"

// Keeps two separate sets of registry numbers, each named by a file's path: use counts under
// SharedDLLs and marks under the machine registry root. Adding and dropping a use both start from
// SharedFileCount, so they read a missing or odd value alike.
const char kSharedDllsKey[] = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs\\";

namespace {

std::string PlacedKey() { return SetupSettings.MachineRegistryRoot + "Placed runtime files\\"; }

}  // namespace

int32_t SharedFileCount(const std::string& path) {
  RegValue value = GetRegValueNamed(kSharedDllsKey, path);
  // A text or a negative number reads as 0, so the next added use writes 1 over it.
  return value.kind == RegValue::kNumber && value.number > 0 ? static_cast<int32_t>(value.number) : 0;
}

int32_t AddSharedFileUse(const std::string& path) { return AddSharedFileUses({path}).front(); }

std::vector<int32_t> AddSharedFileUses(const std::vector<std::string>& paths) {
  return AddOneToRegCounts(kSharedDllsKey, paths);
}

int32_t DropSharedFileUse(const std::string& path) {
  int32_t count = SharedFileCount(path);
  if (count <= 0) return -1;
  // The last drop writes 0 and gives 0; the value itself stays until ForgetSharedFile.
  SetRegValueNamed(kSharedDllsKey, path, RegValue(count - 1), kRegDword);
  return count - 1;
}

void ForgetSharedFile(const std::string& path) { DeleteRegValueNamed(kSharedDllsKey, path); }

void MarkPlacedBySetup(const std::string& path) { MarkPlacedBySetup(std::vector<std::string>{path}); }

void MarkPlacedBySetup(const std::vector<std::string>& paths) {
  if (!SetupSettings.MachineRegistryRoot.empty()) SetRegValuesNamed(PlacedKey(), paths, RegValue(1), kRegDword);
}

bool PlacedBySetup(const std::string& path) {
  return !SetupSettings.MachineRegistryRoot.empty() && GetRegValueNamed(PlacedKey(), path).AsNumber() == 1;
}

void ForgetPlacedBySetup(const std::string& path) {
  if (!SetupSettings.MachineRegistryRoot.empty()) DeleteRegValueNamed(PlacedKey(), path);
}
