// zip_entry_name.cpp: the safety test for entry names.
#include "installer/zip_entry_name.h"

namespace {

// Refuses entry names that begin with a backslash, contain a colon or NUL, or have a component
// between backslashes that ClimbsUp reports.
bool ClimbsUp(const std::string& component) {
  int dots = 0;
  for (char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return false;
    }
  }
  // Spaces are ignored: ".. " and "..." count as climbing, "." and "..a" do not.
  return dots >= 2;
}

}  // namespace

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '\\') return false;
  if (name.find(':') != std::string::npos || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('\\', start);
    if (end == std::string::npos) end = name.size();
    if (ClimbsUp(name.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}
