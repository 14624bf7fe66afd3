// add_command.cpp: darovad-publish add: a folder zipped into WWW/files and its program's section written into the catalogue.
#include "publish/publish_commands.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "files/file_helpers.h"
#include "publish/catalogue_lines.h"
#include "publish/branding_text_checks.h"
#include "publish/catalogue_programs.h"
#include "publish/deterministic_zip.h"
#include "publish/publisher_files.h"
#include "publish/zip_source_tree.h"
#include "text/text_helpers.h"

namespace {

// Deflate runs on this many threads at most: enough to outrun a single-threaded
// zip, while leaving a shared machine's other cores alone.
const unsigned kMostDeflateThreads = 4;

int Refuse(std::string* err, const std::string& why) {
  *err += why + "\n";
  return 1;
}

bool IsPublishableSection(const std::string& section) {
  // It names the archive's file and goes into a URL: letters, digits, "-", "_" and ".".
  if (section.empty() || section.size() > 64 || !std::isalnum(static_cast<unsigned char>(section[0]))) return false;
  if (EqualNoCase(section, "Main") || EqualNoCase(section, "SHA256")) return false;
  for (char c : section)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
  return true;
}

}  // namespace

int AddCommand(const std::string& www, const AddOptions& options, std::string* out, std::string* err) {
  if (!IsPublishableSection(options.section))
    return Refuse(err, options.section + ": a program's section here is letters, digits, \"-\", \"_\" and \".\", "
                                         "beginning with a letter or digit, and neither Main nor SHA256");
  const std::string texts[] = {options.name,     options.version,   options.exeFile,
                               options.linkName, options.installTo, options.host};
  for (const std::string& text : texts)
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
      return Refuse(err, "a value cannot hold a line break");
  if (options.name.empty() || options.version.empty()) return Refuse(err, "--name and --version are needed");
  const std::string hostProblem = options.host.empty() ? std::string() : BaseUrlProblem(options.host);
  if (!hostProblem.empty()) return Refuse(err, "--host: " + hostProblem);

  const std::string folder = FolderOf(www);
  const std::string cataloguePath = folder + kCatalogueName;
  std::string text;
  if (!FileExists(cataloguePath)) {
    text = NewCatalogueText();
  } else if (!ReadCatalogueOf(folder, &text, err)) {
    return 1;
  }

  std::vector<ZipSourceEntry> entries;
  if (!ReadZipSourceTree(options.folder, &entries, err)) return Refuse(err, "nothing was written");
  const std::string program = "/files/" + LowerCase(options.section) + ".zip";
  // A new publisher's first program makes the folder to serve as well.
  const std::string archive = EnsureFolder(folder + "files") + LowerCase(options.section) + ".zip";
  const unsigned threads = std::max(1u, std::min(kMostDeflateThreads, std::thread::hardware_concurrency()));
  if (!WriteDeterministicZip(entries, archive, static_cast<int>(threads), err))
    return Refuse(err, "nothing was written");

  ProgramFields fields;
  fields.section = options.section;
  fields.name = options.name;
  fields.version = options.version;
  fields.program = program;
  fields.exeFile = ToBackslashes(options.exeFile);
  fields.linkName = options.linkName;
  fields.installTo = options.installTo;
  const bool known = CatalogueText(text).FindSection(options.section) != nullptr;
  std::string result = CatalogueWithProgram(text, fields);
  // The archive is pinned to the bytes just written: a download is checked against them, a
  // catalogue under a publisher key takes no file without a pin, and an old pin would refuse
  // the new release.
  CatalogueText edited(result);
  CatalogueEdits pin(edited);
  pin.Set("SHA256", program, FileSha256Text(archive));
  if (!options.host.empty()) pin.Set("Main", "Host", options.host);
  result = pin.Result();
  if (result != text && !WriteWholeFile(cataloguePath, result))
    return Refuse(err, cataloguePath + ": cannot be written");
  *out += options.section + (known ? ": updated, " : ": added, ") + std::to_string(entries.size()) +
          " files and folders in " + program + "\n";
  return 0;
}
