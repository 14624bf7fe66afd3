// hash_command.cpp: darovad-publish hash: the [SHA256] section written from the files the catalogue names.
#include "publish/publish_commands.h"

#include <unordered_set>

#include "platform/file_system.h"
#include "publish/catalogue_lines.h"
#include "publish/named_files.h"
#include "publish/publisher_files.h"
#include "text/text_helpers.h"

// Brings the [SHA256] entries in line with the files the catalogue names. Each distinct path is
// hashed, and new or different hashes are collected in one CatalogueEdits, which is written only
// after the whole walk went without a failure. The catalogue stays untouched when every hash is
// already right.
int HashCommand(const std::string& www, std::string* out, std::string* err) {
  std::string folder = FolderOf(www);
  std::string cataloguePath = folder + kCatalogueName;
  std::string text;
  if (!ReadCatalogueOf(folder, &text, err)) return 1;
  CatalogueText catalogue(text);
  CatalogueEdits edits(catalogue);
  // All or nothing: a catalogue half hashed would pass files a publisher meant to pin.
  bool failed = false;
  int hashed = 0;
  std::unordered_set<std::string> done;  // keys match without regard to case
  for (const NamedFile& file : NamedFilesOf(catalogue, nullptr)) {
    // Besides saving work, this keeps Set to one call per key; a second one would edit the same
    // bytes twice.
    if (!done.insert(LowerCase(file.path)).second) continue;
    std::string where = std::string(kCatalogueName) + ":" + std::to_string(file.line->number) + ": " + file.path;
    if (!PathFitsAHashKey(file.path)) {
      *err += where + ": holds \"=\", so no [SHA256] key can name it\n";
      failed = true;
      continue;
    }
    std::string local = PublishedFilePath(folder, file.path);
    std::string hash = local.empty() ? std::string() : FileSha256Text(local);
    if (hash.empty()) {
      *err += where + ": no such file in the folder\n";
      failed = true;
      continue;
    }
    const CatalogueLine* old = catalogue.Find("SHA256", file.path);
    // An exact comparison, so a hash that differs only in letter case is rewritten too.
    if (!old || old->value != hash) edits.Set("SHA256", file.path, hash);
    ++hashed;
  }
  if (failed) {
    *err += std::string(kCatalogueName) + ": left unchanged\n";
    return 1;
  }
  if (!edits.Empty() && !WriteWholeFile(cataloguePath, edits.Result())) {
    *err += cataloguePath + ": cannot be written\n";
    return 1;
  }
  *out += std::to_string(hashed) + " files hashed\n";
  return 0;
}
