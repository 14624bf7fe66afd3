// fill_command.cpp: darovad-publish fill: fields 5 to 7 of seven-field install specifications from each archive's first entry.
#include "publish/publish_commands.h"

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "publish/catalogue_lines.h"
#include "publish/named_files.h"
#include "publish/publisher_files.h"

// Overwrites the date, size and version in install specifications with what the first entry of
// each archive really has. Entries come from the catalogue walk, and each differing field becomes
// a byte range in the original text. Failures are gathered over the whole walk so that all are
// shown, and the catalogue is written only when there are none and something changed.
// Specifications without exactly seven fields are passed over.
int FillCommand(const std::string& www, std::string* out, std::string* err) {
  std::string folder = FolderOf(www);
  std::string cataloguePath = folder + kCatalogueName;
  std::string text;
  if (!ReadCatalogueOf(folder, &text, err)) return 1;
  CatalogueText catalogue(text);
  std::vector<TextEdit> edits;
  bool failed = false;
  int filled = 0;
  for (const NamedFile& file : NamedFilesOf(catalogue, nullptr)) {
    if (!file.hasSpec) continue;
    std::vector<SpecField> fields = SplitSpecFields(file.spec);
    if (fields.size() != 7) continue;
    std::string where = std::string(kCatalogueName) + ":" + std::to_string(file.line->number) + ": " + file.path;
    std::string local = PublishedFilePath(folder, file.path);
    FirstEntryFacts facts = ReadFirstEntryFacts(local);
    if (local.empty() || !facts.readable) {
      *err += where + ": " + (local.empty() || !FileExists(local) ? "no such file in the folder" : "not a readable zip archive") + "\n";
      failed = true;
      continue;
    }
    if (!facts.versionRead) {
      *err += where + ": the version of its first entry (" + facts.name + ") cannot be read\n";
      failed = true;
      continue;
    }
    if (!facts.hasVersion) *out += where + ": " + facts.name + " has no version resource; field 7 is 0.0.0.0\n";
    const std::string values[3] = {HttpDateText(facts.date), std::to_string(facts.size), VersionTextOf(facts.version)};
    for (int i = 0; i < 3; ++i) {
      // Each field keeps the spaces it had around it.
      const SpecField& field = fields[4 + i];
      std::string raw = file.spec.substr(field.start, field.end - field.start);
      size_t lead = raw.find_first_not_of(' ');
      // Narrows the field to the text between its spaces: with field.start 10 and raw " x ", first
      // is 11 and last is 12. A field of spaces alone, or an empty one, is replaced whole.
      size_t first = lead == std::string::npos ? field.start : field.start + lead;
      size_t last = lead == std::string::npos ? field.end : field.start + raw.find_last_not_of(' ') + 1;
      // Field offsets count from the start of the specification; specStart moves them to the
      // catalogue's text.
      if (field.text != values[i]) edits.push_back(TextEdit{file.specStart + first, file.specStart + last, values[i]});
    }
    // Counts specifications that were already right as well.
    ++filled;
  }
  if (failed) {
    *err += std::string(kCatalogueName) + ": left unchanged\n";
    return 1;
  }
  if (!edits.empty() && !WriteWholeFile(cataloguePath, ApplyTextEdits(text, edits))) {
    *err += cataloguePath + ": cannot be written\n";
    return 1;
  }
  *out += std::to_string(filled) + " install specifications filled\n";
  return 0;
}
