// folder_list_lines.cpp: the parents, the folder and its sorted subfolders as the lines of a folder list.
#include "ui/folder_list_lines.h"

#include <algorithm>
#include <cctype>

#include "platform/drive_folders.h"

namespace {

// The path is cut at its backslashes into one open line per level, starting with the drive's root,
// and the platform is then asked for the subfolders of the last level. Those follow as closed
// lines, sorted with the comparison below. CurrentFolderLine relies on this order, taking the last
// open line as the folder itself.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::vector<FolderListLine> FolderListLines(const std::string& folder) {
  std::vector<FolderListLine> lines;
  std::string path = folder;
  std::replace(path.begin(), path.end(), '/', '\\');
  // "D:" and "D:\" both pass and give the root; "D:Games" is refused because it names no folder
  // from the root.
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0])) ||
      (path.size() > 2 && path[2] != '\\')) {
    return lines;
  }
  FolderListLine root;
  root.folder = path.substr(0, 2) + "\\";
  root.text = root.folder;
  root.open = true;
  lines.push_back(root);
  std::string full = path.substr(0, 2);
  size_t start = 3;
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    // A doubled or trailing backslash gives an empty piece, which adds no line.
    if (end > start) {
      FolderListLine line;
      line.text = path.substr(start, end - start);
      full += "\\" + line.text;
      line.folder = full;
      line.depth = static_cast<int>(lines.size());
      line.open = true;
      lines.push_back(line);
    }
    start = end + 1;
  }
  // A copy, because the push_back calls below may move the lines in memory.
  const std::string current = lines.back().folder;
  const int depth = static_cast<int>(lines.size());
  std::vector<std::string> names = PlatformListSubfolders(current, kMostListedSubfolders);
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  for (const std::string& name : names) {
    FolderListLine line;
    line.folder = current.back() == '\\' ? current + name : current + "\\" + name;
    line.text = name;
    line.depth = depth;
    lines.push_back(line);
  }
  return lines;
}

int CurrentFolderLine(const std::vector<FolderListLine>& lines) {
  int index = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].open) index = static_cast<int>(i);
  }
  return index;
}
