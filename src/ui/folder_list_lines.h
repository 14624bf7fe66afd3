// folder_list_lines.h: the lines a folder list shows for its folder: the folder's parents, itself, its subfolders.
//
// A folder list (the folder picker's Dir1) shows a small tree: the drive's
// root, each parent down to the folder itself, all drawn as open folders and
// indented one step per level, then the folder's subfolders one step further,
// drawn closed and sorted by name without regard to case.
#pragma once
#include <string>
#include <vector>

struct FolderListLine {
  std::string folder;  // the full folder the line opens ("D:\", "D:\Games")
  std::string text;    // what the line reads ("D:\", "Games")
  int depth = 0;       // indentation steps
  bool open = false;   // a parent or the folder itself, not one of its subfolders
};

// At most this many subfolders are listed; the rest are left out.
const size_t kMostListedSubfolders = 10000;

// The lines for an absolute drive folder ("D:\Games" or "D:\Games\"; "/" is
// taken for "\"). Empty for a text that is no drive path. The folder's own line
// is the last open one.
std::vector<FolderListLine> FolderListLines(const std::string& folder);
// The index of the folder's own line in lines; -1 when there is none.
int CurrentFolderLine(const std::vector<FolderListLine>& lines);
