// remove_command.cpp: darovad-publish remove: a program's section, list entry, archive and pin taken out of the folder.
#include "publish/publish_commands.h"

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "publish/catalogue_programs.h"
#include "publish/named_files.h"
#include "publish/publisher_files.h"
#include "text/text_helpers.h"

int RemoveCommand(const std::string& www, const std::string& section, std::string* out, std::string* err) {
  const std::string folder = FolderOf(www);
  const std::string cataloguePath = folder + kCatalogueName;
  std::string text;
  if (!ReadCatalogueOf(folder, &text, err)) return 1;
  std::string result, program;
  if (EqualNoCase(section, "Main") || EqualNoCase(section, "SHA256") ||
      !CatalogueWithoutProgram(text, section, &result, &program)) {
    *err += std::string(kCatalogueName) + ": no program " + section + "\n";
    return 1;
  }
  // The archive goes only when nothing else in the catalogue still names it.
  bool named = program.empty() || program[0] != '/';
  for (const NamedFile& file : NamedFilesOf(CatalogueText(result), nullptr))
    if (EqualNoCase(file.path, program)) named = true;
  std::string archive = named ? std::string() : PublishedFilePath(folder, program);
  if (!named) result = CatalogueWithoutPin(result, program);
  if (!WriteWholeFile(cataloguePath, result)) {
    *err += cataloguePath + ": cannot be written\n";
    return 1;
  }
  *out += section + ": removed";
  if (!archive.empty() && FileExists(archive)) {
    if (!DeleteOneFile(archive)) {
      *err += archive + ": cannot be deleted\n";
      return 1;
    }
    *out += ", " + program + " deleted";
  } else if (named && !program.empty()) {
    *out += ", " + program + " kept: the catalogue names it elsewhere";
  }
  *out += "\n";
  return 0;
}
