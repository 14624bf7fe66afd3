// catalogue_lines.h: a catalogue's text line by line, for the publisher's tool to look up, report and rewrite in place.
//
// The wizard reads the catalogue through ProfileText, which forgets where a
// value stood. The tool must name the line of each problem and change single
// values while keeping every other byte, so it reads the same rules
// (profile_text.h) into lines that remember their place in the text.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct CatalogueLine {
  int number = 0;               // from 1
  size_t start = 0, end = 0;    // the line's bytes, without its line end
  std::string lineEnd;          // "\n", "\r\n" or "" for the last line
  bool isSection = false;       // a section line
  std::string name;             // the section's name, or the entry's key; trimmed
  std::string value;            // an entry's value, trimmed
  size_t valueStart = 0, valueEnd = 0;  // where the trimmed value stands in the text
  bool counts = false;          // the wizard would read it: not in a repeated section, not a repeated key
  int section = -1;             // index in sections of the section it belongs to, -1 for lines before the first
};

struct CatalogueSection {
  std::string name;
  int line = 0;                  // its section line's number; 0 for the lines before the first
  std::vector<int> entries;      // indexes into lines of the entries that count, in order
  int lastEntry = -1;            // index into lines of its last entry or, without one, its section line
};

class CatalogueText {
 public:
  explicit CatalogueText(const std::string& text);

  const std::string& Text() const { return text_; }
  const std::vector<CatalogueLine>& Lines() const { return lines_; }
  // The section that counts for this name (any case), or null.
  const CatalogueSection* FindSection(const std::string& name) const;
  // The entry that counts for key in section (any case), or null.
  const CatalogueLine* Find(const std::string& section, const std::string& key) const;
  // The entry's value, or fallback when it is missing.
  std::string Value(const std::string& section, const std::string& key, const std::string& fallback = "") const;
  // The line end the file mostly uses, "\r\n" or "\n", for lines the tool adds.
  std::string UsualLineEnd() const;

 private:
  std::string text_;
  std::vector<CatalogueLine> lines_;
  std::vector<CatalogueSection> sections_;  // those that count, in order
};

// One change of the text: the bytes [start, end) become replacement.
struct TextEdit {
  size_t start = 0, end = 0;
  std::string replacement;
};
// The text with the edits made; edits must not overlap (any order).
std::string ApplyTextEdits(const std::string& text, std::vector<TextEdit> edits);

// Edits that give key in section the value: the value's bytes replaced where
// the key counts, else a line "key=value" added at the end of the section
// (after its last entry); a missing section is added at the end of the text.
// Several calls for the same new section share one section line when made
// through one CatalogueEdits.
class CatalogueEdits {
 public:
  explicit CatalogueEdits(const CatalogueText& catalogue) : catalogue_(catalogue) {}
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Takes lines first to last (indexes into Lines()) out with their line ends.
  void RemoveLines(size_t first, size_t last);
  std::string Result() const;
  bool Empty() const { return edits_.empty() && added_.empty(); }

 private:
  const CatalogueText& catalogue_;
  std::vector<TextEdit> edits_;
  // Lines added to sections that already exist, by the section's last line,
  // and new sections with their lines; in the order first asked for.
  struct Added {
    std::string section;
    bool exists = false;
    size_t afterLine = 0;
    std::string lines;
  };
  std::vector<Added> added_;
};
