// path_text.cpp: splitting and normalising path texts, without touching the file system.
#include "files/file_helpers.h"

std::string DirectoryPart(const std::string& path) {
  // The backslash stays with the directory, so DirectoryPart followed by FileNamePart gives the
  // path back.
  size_t last = path.rfind('\\');
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string FileNamePart(const std::string& path) {
  size_t last = path.rfind('\\');
  return last == std::string::npos ? path : path.substr(last + 1);
}

std::string ToBackslashes(const std::string& text) {
  std::string result = text;
  for (char& c : result)
    if (c == '/') c = '\\';
  return result;
}

bool StartsWithDriveRoot(const std::string& path) {
  // Setting bit 0x20 turns A to Z into a to z, so one range test serves both cases.
  const char letter = path.empty() ? '\0' : static_cast<char>(path[0] | 0x20);
  return path.size() >= 3 && letter >= 'a' && letter <= 'z' && path[1] == ':' && path[2] == '\\';
}

bool HasDotPart(const std::string& path) {
  // The added backslashes enclose the first and last parts too, so ".." alone is found while
  // "a..b" is not.
  const std::string padded = "\\" + path + "\\";
  return padded.find("\\.\\") != std::string::npos || padded.find("\\..\\") != std::string::npos;
}

std::string TrimAtNul(const std::string& text) {
  size_t nul = text.find('\0');
  return nul == std::string::npos ? text : text.substr(0, nul);
}
