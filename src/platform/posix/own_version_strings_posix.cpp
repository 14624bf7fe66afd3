// own_version_strings_posix.cpp: the texts of the world program's version resource, as tests set them.
#include <map>

#include "platform/own_module.h"
#include "platform/posix/posix_world.h"

namespace {

// The product's own resource gives these.
std::map<std::string, std::string>& VersionStrings() {
  static std::map<std::string, std::string> strings = {
      {"ProductName", "DARovad"}, {"LegalCopyright", "Copyright (C) 2026 DARovad Project"}};
  return strings;
}

}  // namespace

void SetWorldVersionString(const std::string& name, const std::string& text) {
  if (text.empty()) {
    VersionStrings().erase(name);
  } else {
    VersionStrings()[name] = text;
  }
}

std::string OwnModuleVersionString(const std::string& name) {
  std::map<std::string, std::string>::const_iterator found = VersionStrings().find(name);
  return found == VersionStrings().end() ? std::string() : found->second;
}
