// named_files.cpp: the catalogue walk of the publisher's tool: programs, runtime entries, groups, counts.
#include "publish/named_files.h"

#include <algorithm>
#include <unordered_set>

#include "text/leading_number.h"
#include "text/text_helpers.h"
#include "transfer/url_text.h"

namespace {

// The number n of a key word + n (decimal, no leading zeros, nothing after), or -1.
int64_t NumberAfter(const std::string& key, const std::string& word) {
  // The word alone is no numbered key, so digits below is never empty. Ten digits at most keep
  // std::stoll in range. For the word "File", "file12" gives 12, while "File", "File07" and
  // "File1x" give -1.
  if (key.size() <= word.size() || !EqualNoCase(key.substr(0, word.size()), word)) return -1;
  std::string digits = key.substr(word.size());
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -1;
  for (char c : digits)
    if (c < '0' || c > '9') return -1;
  return std::stoll(digits);
}

// Goes from [Main] to the program sections, from these to their files and groups, and gathers what
// it finds in files_. Numbered decides which entries are visited and in what order, and AddFile is
// the one place where a path is taken or refused. An object is good for one Run, as the sets of
// walked sections are not cleared. The results point into the catalogue's lines, so the catalogue
// must outlive them.
class Walk {
 public:
  Walk(const CatalogueText& catalogue, std::vector<CatalogueProblem>* problems)
      : catalogue_(catalogue), problems_(problems) {}

  std::vector<NamedFile> Run() {
    for (int64_t i : Numbered("Main", "Program", "Count")) {
      // Cannot be null: Numbered returns only numbers whose key counts, and as leading zeros are
      // refused, the number written out gives that same key.
      const CatalogueLine* entry = catalogue_.Find("Main", "Program" + std::to_string(i));
      if (catalogue_.FindSection(entry->value) == nullptr) {
        Problem(entry->number, entry->name + " names the program section [" + entry->value + "], which is absent");
        continue;
      }
      if (!programsWalked_.insert(LowerCase(entry->value)).second) continue;
      AddProgram(entry->value);
    }
    return files_;
  }

 private:
  void Problem(int line, const std::string& text) {
    if (problems_) problems_->push_back(CatalogueProblem{line, text});
  }

  // The numbers below the section's count (read from countKey) that have a
  // key word<n>, ascending; a problem for each number the count and the keys
  // disagree on.
  std::vector<int64_t> Numbered(const std::string& section, const std::string& word, const std::string& countKey) {
    const CatalogueSection* found = catalogue_.FindSection(section);
    const CatalogueLine* countLine = catalogue_.Find(section, countKey);
    // Without a count line the count is 0, so every numbered key lies beyond it and is reported
    // rather than walked.
    int64_t count = countLine ? LeadingWholeNumber(countLine->value) : 0;
    std::vector<int64_t> present;
    if (found) {
      for (int index : found->entries) {
        int64_t n = NumberAfter(catalogue_.Lines()[index].name, word);
        if (n >= 0) present.push_back(n);
      }
    }
    std::sort(present.begin(), present.end());
    std::vector<int64_t> below;
    std::vector<int64_t> beyond;
    for (int64_t n : present) (n < count ? below : beyond).push_back(n);
    int line = countLine ? countLine->number : (found ? found->line : 0);
    std::string said = countLine ? countKey + "=" + countLine->value : "no " + countKey;
    if (!beyond.empty())
      Problem(line, "[" + section + "] " + said + ", but " + word + std::to_string(beyond.front()) +
                        (beyond.size() > 1 ? " and " + std::to_string(beyond.size() - 1) + " more lie" : " lies") +
                        " beyond it");
    // Numbers in below are distinct, since repeated keys do not count, and lie under count, so
    // fewer of them than count means a gap.
    if (static_cast<int64_t>(below.size()) < count) {
      // The first place where number and position differ is the lowest gap: with 0, 1, 3 and a
      // count of 5, missing stops at 2 and absent is 2. The loop runs over the keys present, so a
      // huge count costs nothing.
      int64_t missing = 0;
      while (missing < static_cast<int64_t>(below.size()) && below[missing] == missing) ++missing;
      int64_t absent = count - static_cast<int64_t>(below.size());
      Problem(line, "[" + section + "] " + said + ", but " + word + std::to_string(missing) + " is missing" +
                        (absent > 1 ? " (" + std::to_string(absent) + " entries in all)" : ""));
    }
    return below;
  }

  void AddFile(const CatalogueLine* line, const std::string& value, bool runtime) {
    NamedFile file;
    file.line = line;
    file.runtime = runtime;
    // Only a runtime entry is split; a Program value is a path as a whole, even with a "|" in it.
    // "/a.zip|x" has bar 6, so the path is "/a.zip" and the specification starts 7 bytes into the
    // value.
    size_t bar = runtime ? value.find('|') : std::string::npos;
    file.path = value.substr(0, bar);
    if (bar != std::string::npos) {
      file.hasSpec = true;
      file.spec = value.substr(bar + 1);
      file.specStart = line->valueStart + bar + 1;
    }
    if (file.path.empty() || file.path[0] != '/') {
      Problem(line->number, line->name + ": the path \"" + file.path + "\" does not begin with \"/\"");
      return;
    }
    files_.push_back(file);
  }

  void AddProgram(const std::string& section) {
    const CatalogueLine* program = catalogue_.Find(section, "Program");
    if (!program || program->value.empty()) {
      // The section exists, as Run looked it up before coming here.
      Problem(catalogue_.FindSection(section)->line, "[" + section + "] has no Program archive");
    } else {
      AddFile(program, program->value, false);
    }
    for (int64_t j : Numbered(section, "File", "RuntimeCount")) {
      const CatalogueLine* entry = catalogue_.Find(section, "File" + std::to_string(j));
      const std::string& v = entry->value;
      // The group is looked for before the value is read as a path, so a section of that name with
      // a Count above 0 wins even if the value begins with "/".
      const CatalogueSection* group = catalogue_.FindSection(v);
      int64_t groupCount = group ? LeadingWholeNumber(catalogue_.Value(v, "Count")) : 0;
      if (groupCount > 0) {
        if (groupsWalked_.insert(LowerCase(v)).second) AddGroup(group->name);
        continue;
      }
      // Without "/" and "|" the value was meant as a group's name.
      if (!v.empty() && v[0] != '/' && v.find('|') == std::string::npos) {
        Problem(entry->number, entry->name + " names the group [" + v + "], which is " +
                                   (group ? "empty (Count=" + catalogue_.Value(v, "Count") + ")" : "absent"));
        continue;
      }
      // An empty value comes here too, and AddFile reports it for lacking the "/".
      AddFile(entry, v, true);
    }
  }

  void AddGroup(const std::string& group) {
    // Entries of a group are taken as files without looking for further groups, so groups do not
    // nest and the walk cannot run in circles.
    for (int64_t k : Numbered(group, "File", "Count")) {
      const CatalogueLine* entry = catalogue_.Find(group, "File" + std::to_string(k));
      AddFile(entry, entry->value, true);
    }
  }

  const CatalogueText& catalogue_;
  std::vector<CatalogueProblem>* problems_;
  std::vector<NamedFile> files_;
  std::unordered_set<std::string> programsWalked_, groupsWalked_;
};

}  // namespace

std::vector<NamedFile> NamedFilesOf(const CatalogueText& catalogue, std::vector<CatalogueProblem>* problems) {
  return Walk(catalogue, problems).Run();
}

std::string PublishedFilePath(const std::string& www, const std::string& path) {
  // Decoded before it is split, so that an escaped "/", "\" or ".." is judged like a plain one.
  std::string relative = UrlDecode(path);
  // Windows calls end a path at a NUL, so the name opened would be shorter than the one looked at
  // here.
  if (relative.find('\0') != std::string::npos) return std::string();
  for (char& c : relative)
    if (c == '/') c = '\\';
  size_t from = 0;
  std::string joined;
  while (from <= relative.size()) {
    size_t to = relative.find('\\', from);
    if (to == std::string::npos) to = relative.size();
    std::string name = relative.substr(from, to - from);
    from = to + 1;
    // Leading and doubled separators give empty names: "/sub//a%20b.zip" becomes "sub\a b.zip".
    if (name.empty()) continue;
    // Dots and spaces alone climb: Windows drops them at a name's end.
    if (name.find_first_not_of(". ") == std::string::npos && name.find("..") != std::string::npos) return std::string();
    // On Windows a colon marks a drive or a stream of a file, not a part of a plain name.
    if (name.find(':') != std::string::npos) return std::string();
    if (!joined.empty()) joined += '\\';
    joined += name;
  }
  return joined.empty() ? std::string() : www + joined;
}
