// named_files.h: every file a catalogue names for download, found as the wizard finds them, and the catalogue's shape problems met on the way.
#pragma once
#include <string>
#include <vector>

#include "publish/catalogue_lines.h"

// A problem with the line it is about (0: the file as a whole).
struct CatalogueProblem {
  int line = 0;
  std::string text;
};

struct NamedFile {
  std::string path;          // as the catalogue writes it: a Program value, or an entry's text before its first "|"
  const CatalogueLine* line = nullptr;  // the entry that names it
  bool runtime = false;      // a runtime entry, whose install specification follows a "|"
  bool hasSpec = false;      // the entry holds a "|"
  size_t specStart = 0;      // where the install entry's text begins in the catalogue
  std::string spec;          // the text after the first "|"
};

// Walks programs 0 to Count - 1 of [Main], each program's Program and its
// runtime entries (single entries and groups, a group walked once), in the
// wizard's order. Adds to problems (when given) a Count, RuntimeCount or group
// Count that disagrees with the entries, a program section or group named but
// absent, and a path that does not begin with "/"; such paths are left out.
std::vector<NamedFile> NamedFilesOf(const CatalogueText& catalogue, std::vector<CatalogueProblem>* problems);

// The file in the publisher's folder www (ending with a backslash) that the
// server sends for path: "/" becomes "\", %XX escapes are decoded as the
// server decodes them. "" when the path would leave the folder.
std::string PublishedFilePath(const std::string& www, const std::string& path);
