// catalogue_lines.cpp: reads a catalogue into lines by the profile rules and rewrites single values in place.
#include "publish/catalogue_lines.h"

#include <algorithm>
#include <cstring>

#include "text/text_helpers.h"

namespace {

// Splits a catalogue's text into lines that keep their byte offsets, then lets single values
// change while the bytes around them stay. The constructor sorts the lines into sections and marks
// those that count with the same lookups callers use later, so the first section and the first key
// of a name win. CatalogueEdits looks keys up in that unchanged text and collects byte ranges and
// added lines; Result turns both into edits, which ApplyTextEdits makes in one pass from front to
// back.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// [first, last) narrowed to the text before any NUL and without blanks at the ends.
void Trim(const std::string& text, size_t* first, size_t* last) {
  const void* nul = std::memchr(text.data() + *first, '\0', *last - *first);
  if (nul) *last = static_cast<size_t>(static_cast<const char*>(nul) - text.data());
  while (*first < *last && IsBlank(text[*first])) ++*first;
  while (*last > *first && IsBlank(text[*last - 1])) --*last;
}

}  // namespace

CatalogueText::CatalogueText(const std::string& text) : text_(text) {
  // A UTF-8 byte order mark is stepped over but stays in text_, so the offsets kept in the lines
  // still fit the whole text.
  size_t at = text_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // The lines before the first section line form a section without a name.
  sections_.push_back(CatalogueSection());
  int current = 0;
  while (at < text_.size()) {
    CatalogueLine line;
    line.number = static_cast<int>(lines_.size()) + 1;
    line.start = at;
    size_t newline = text_.find('\n', at);
    line.end = newline == std::string::npos ? text_.size() : newline;
    at = newline == std::string::npos ? text_.size() : newline + 1;
    if (line.end > line.start && text_[line.end - 1] == '\r') --line.end;
    line.lineEnd = text_.substr(line.end, at - line.end);

    size_t start = line.start;
    while (start < line.end && IsBlank(text_[start])) ++start;
    size_t close = std::string::npos;
    if (start < line.end && text_[start] == '[') {
      // The last "]" of the line closes the name, so "[a]b]" names "a]b". rfind may run back into
      // an earlier line; last > start rejects that.
      size_t last = text_.rfind(']', line.end - 1);
      if (last != std::string::npos && last > start) close = last;
    }
    int index = static_cast<int>(lines_.size());
    if (close != std::string::npos) {
      size_t first = start + 1, last = close;
      Trim(text_, &first, &last);
      line.isSection = true;
      line.name = text_.substr(first, last - first);
      // Entries under a repeated section get section -1 and do not count. "[]" is such a repeat
      // too, because the unnamed first section already answers to the empty name.
      current = -1;
      line.counts = FindSection(line.name) == nullptr;
      if (line.counts) {
        CatalogueSection section;
        section.name = line.name;
        section.line = line.number;
        section.lastEntry = index;
        sections_.push_back(section);
        current = static_cast<int>(sections_.size()) - 1;
      }
      line.section = current;
    } else {
      size_t equals = text_.find('=', start);
      // find may hit a "=" on a later line, hence the bound. A line without its own "=" keeps an
      // empty name and does not count.
      if (equals != std::string::npos && equals < line.end) {
        size_t keyFirst = start, keyLast = equals;
        Trim(text_, &keyFirst, &keyLast);
        line.name = text_.substr(keyFirst, keyLast - keyFirst);
        line.valueStart = equals + 1;
        line.valueEnd = line.end;
        Trim(text_, &line.valueStart, &line.valueEnd);
        line.value = text_.substr(line.valueStart, line.valueEnd - line.valueStart);
        line.section = current;
        if (current >= 0) {
          // Find sees only earlier lines here, as this one is not in lines_ yet. A repeated key
          // still moves lastEntry, so lines added to the section go below it.
          line.counts = Find(sections_[current].name, line.name) == nullptr;
          if (line.counts) sections_[current].entries.push_back(index);
          sections_[current].lastEntry = index;
        }
      }
    }
    lines_.push_back(line);
  }
}

const CatalogueSection* CatalogueText::FindSection(const std::string& name) const {
  // Few sections; a linear look keeps the positions simple.
  for (const CatalogueSection& section : sections_)
    if (EqualNoCase(section.name, name)) return &section;
  return nullptr;
}

const CatalogueLine* CatalogueText::Find(const std::string& section, const std::string& key) const {
  const CatalogueSection* found = FindSection(section);
  if (!found) return nullptr;
  for (int index : found->entries)
    if (EqualNoCase(lines_[index].name, key)) return &lines_[index];
  return nullptr;
}

std::string CatalogueText::Value(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  // An entry with an empty value gives "", not fallback.
  const CatalogueLine* line = Find(section, key);
  return line ? line->value : fallback;
}

std::string CatalogueText::UsualLineEnd() const {
  size_t crlf = 0, lf = 0;
  for (const CatalogueLine& line : lines_) {
    if (line.lineEnd == "\r\n") ++crlf;
    if (line.lineEnd == "\n") ++lf;
  }
  return crlf > lf ? "\r\n" : "\n";
}

std::string ApplyTextEdits(const std::string& text, std::vector<TextEdit> edits) {
  // Stable, so insertions at one offset keep the order they were given. All offsets refer to the
  // original text: replacing [2, 3) of "A=12" by "9" copies "A=", adds "9" and goes on at offset
  // 3, giving "A=92".
  std::stable_sort(edits.begin(), edits.end(),
                   [](const TextEdit& a, const TextEdit& b) { return a.start < b.start; });
  std::string result;
  size_t at = 0;
  for (const TextEdit& edit : edits) {
    result.append(text, at, edit.start - at);
    result += edit.replacement;
    at = edit.end;
  }
  result.append(text, at, std::string::npos);
  return result;
}

// Looks at the catalogue as read, not at earlier calls, so a key is to be set once: a second call
// would replace the same bytes again or add a second line.
void CatalogueEdits::Set(const std::string& section, const std::string& key, const std::string& value) {
  const CatalogueLine* line = catalogue_.Find(section, key);
  if (line) {
    edits_.push_back(TextEdit{line->valueStart, line->valueEnd, value});
    return;
  }
  const CatalogueSection* found = catalogue_.FindSection(section);
  std::string name = found ? found->name : section;
  auto added = std::find_if(added_.begin(), added_.end(),
                            [&](const Added& a) { return EqualNoCase(a.section, name); });
  if (added == added_.end()) {
    Added fresh;
    fresh.section = name;
    fresh.exists = found != nullptr && found->lastEntry >= 0;
    if (fresh.exists) fresh.afterLine = static_cast<size_t>(found->lastEntry);
    added_.push_back(fresh);
    added = added_.end() - 1;
  }
  added->lines += key + "=" + value + catalogue_.UsualLineEnd();
}

void CatalogueEdits::RemoveLines(size_t first, size_t last) {
  const std::vector<CatalogueLine>& lines = catalogue_.Lines();
  edits_.push_back(TextEdit{lines[first].start, lines[last].end + lines[last].lineEnd.size(), std::string()});
}

std::string CatalogueEdits::Result() const {
  std::vector<TextEdit> edits = edits_;
  const std::string& text = catalogue_.Text();
  const std::string newline = catalogue_.UsualLineEnd();
  std::string appended;
  for (const Added& added : added_) {
    if (added.exists) {
      const CatalogueLine& after = catalogue_.Lines()[added.afterLine];
      size_t at = after.end + after.lineEnd.size();
      // A last line without a line end needs one first, or the added key would run on in that
      // line.
      edits.push_back(TextEdit{at, at, (after.lineEnd.empty() ? newline : "") + added.lines});
    } else {
      appended += newline + "[" + added.section + "]" + newline + added.lines;
    }
  }
  if (!appended.empty()) {
    // A last line without its end gets one before the new section.
    bool open = !text.empty() && text.back() != '\n';
    // Pushed last, so lines added to an existing section at this same offset still land before the
    // new sections.
    edits.push_back(TextEdit{text.size(), text.size(), (open ? newline : "") + appended});
  }
  return ApplyTextEdits(text, edits);
}
