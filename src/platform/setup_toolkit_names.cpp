// setup_toolkit_names.cpp: which group and shortcut names stay inside the Start menu's programs folder.
#include "platform/setup_toolkit.h"

namespace {

bool UsableName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // Without the cast, bytes from 128 up are negative where char is signed, and accented letters
    // would be refused as control characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || c == ':' || c == '/' || c == '\\') return false;
  }
  return true;
}

}  // namespace

bool UsableGroupName(const std::string& groupName) {
  size_t start = 0;
  for (;;) {
    size_t end = groupName.find('\\', start);
    // Every piece must pass, so a leading, doubled or trailing backslash fails the whole name:
    // "Games\" gives "Games", then start equals the length and substr returns "", which UsableName
    // refuses.
    if (!UsableName(groupName.substr(start, end == std::string::npos ? std::string::npos : end - start)))
      return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

bool UsableLinkName(const std::string& linkName) { return UsableName(linkName); }
