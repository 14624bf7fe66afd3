// catalogue_programs.cpp: edits a program's section and [Main]'s list through CatalogueEdits, keeping every other line.
#include "publish/catalogue_programs.h"

#include "publish/catalogue_lines.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"

namespace {

std::string ListKey(int index) { return "Program" + std::to_string(index); }

// The number in [Main]'s list that names section, or -1.
int ListIndexOf(const CatalogueText& catalogue, int count, const std::string& section) {
  for (int i = 0; i < count; ++i)
    if (EqualNoCase(catalogue.Value("Main", ListKey(i)), section)) return i;
  return -1;
}

bool IsBlankLine(const CatalogueText& catalogue, const CatalogueLine& line) {
  return catalogue.Text().find_first_not_of(" \t", line.start) >= line.end;
}

}  // namespace

std::string NewCatalogueText() {
  return "; programlist.ini: the programs this folder offers. Host is the address the server sends it at.\r\n"
         "[Main]\r\n"
         "Count=0\r\n"
         "Host=http://localhost\r\n";
}

std::string CatalogueWithProgram(const std::string& text, const ProgramFields& fields) {
  CatalogueText catalogue(text);
  CatalogueEdits edits(catalogue);
  const std::pair<const char*, const std::string*> values[] = {
      {"Name", &fields.name},         {"Version", &fields.version},   {"Program", &fields.program},
      {"EXEFile", &fields.exeFile},   {"LinkName", &fields.linkName}, {"InstallTo", &fields.installTo}};
  for (const auto& value : values) {
    const CatalogueLine* old = catalogue.Find(fields.section, value.first);
    if (!value.second->empty() && (!old || old->value != *value.second))
      edits.Set(fields.section, value.first, *value.second);
  }
  const int count = std::max(0, LeadingWholeNumber(catalogue.Value("Main", "Count")));
  if (ListIndexOf(catalogue, count, fields.section) < 0) {
    edits.Set("Main", ListKey(count), fields.section);
    edits.Set("Main", "Count", std::to_string(count + 1));
  }
  return edits.Result();
}

bool CatalogueWithoutProgram(const std::string& text, const std::string& section, std::string* result,
                             std::string* program) {
  CatalogueText catalogue(text);
  CatalogueEdits edits(catalogue);
  const int count = std::max(0, LeadingWholeNumber(catalogue.Value("Main", "Count")));
  const int listed = ListIndexOf(catalogue, count, section);
  const CatalogueSection* found = catalogue.FindSection(section);
  if (listed < 0 && !found) return false;
  *program = catalogue.Value(section, "Program");
  if (listed >= 0) {
    for (int i = listed; i + 1 < count; ++i) edits.Set("Main", ListKey(i), catalogue.Value("Main", ListKey(i + 1)));
    const CatalogueLine* last = catalogue.Find("Main", ListKey(count - 1));
    if (last) {
      size_t index = static_cast<size_t>(last - catalogue.Lines().data());
      edits.RemoveLines(index, index);
    }
    edits.Set("Main", "Count", std::to_string(count - 1));
  }
  if (found) {
    // The section line to its last entry, and the blank lines after it; a
    // comment further on belongs to what follows.
    const std::vector<CatalogueLine>& lines = catalogue.Lines();
    size_t first = static_cast<size_t>(found->line - 1);
    size_t last = static_cast<size_t>(found->lastEntry);
    while (last + 1 < lines.size() && !lines[last + 1].isSection && IsBlankLine(catalogue, lines[last + 1])) ++last;
    edits.RemoveLines(first, last);
  }
  *result = edits.Result();
  return true;
}

std::string CatalogueWithoutPin(const std::string& text, const std::string& path) {
  CatalogueText catalogue(text);
  const CatalogueLine* pin = catalogue.Find("SHA256", path);
  if (!pin) return text;
  CatalogueEdits edits(catalogue);
  size_t index = static_cast<size_t>(pin - catalogue.Lines().data());
  edits.RemoveLines(index, index);
  return edits.Result();
}
