// shell_open_target.cpp: which texts and paths may be handed to the shell to open, the same on every platform.
#include "host/shell_open.h"

#include "text/text_helpers.h"

bool IsShellOpenTarget(const std::string& target) {
  std::string lower = LowerCase(target);
  size_t schemeLength = StartsWith(lower, "http://")    ? 7
                        : StartsWith(lower, "https://") ? 8
                        : StartsWith(lower, "mailto:")  ? 7
                                                        : 0;
  if (schemeLength == 0 || target.size() == schemeLength) return false;
  for (char c : target) {
    unsigned char byte = static_cast<unsigned char>(c);
    // Blanks and quotes would split or close the argument that the browser's
    // or mail program's command line gets the address in.
    if (byte <= 0x20 || byte >= 0x7F || c == '"' || c == '\'' || c == '`') return false;
  }
  return true;
}

bool IsShellOpenTextFile(const std::string& path) {
  if (path.empty()) return false;
  for (char c : path) {
    // A quote would close the one argument Notepad gets the path in.
    if (static_cast<unsigned char>(c) < 0x20 || c == '"') return false;
  }
  return true;
}
