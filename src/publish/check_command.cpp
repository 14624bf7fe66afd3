// check_command.cpp: darovad-publish check: every problem of a publisher's folder, one line each with its file and line.
#include "publish/publish_commands.h"

#include <algorithm>
#include <set>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "publish/catalogue_lines.h"
#include "publish/named_files.h"
#include "publish/publisher_files.h"
#include "publish/signature_problem.h"
#include "text/text_helpers.h"
#include "transfer/http_date.h"

namespace {

// A whole number as field 6 must be: an optional sign and up to ten digits.
bool ReadWholeNumberText(const std::string& text, int64_t* value) {
  // A sign is skipped only when something follows it, so "-" alone fails the digit test, as does
  // an empty text the length test. Ten digits at most keep std::stoll from overflowing and
  // throwing. "-12" gives i = 1, reads 12 and negates it.
  size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size() || text.size() - i > 10 || text.find_first_not_of("0123456789", i) != std::string::npos)
    return false;
  *value = std::stoll(text.substr(i)) * (text[0] == '-' ? -1 : 1);
  return true;
}

// Checks one folder in a single Run: the catalogue walk, the hash values and the checks of each
// file all add to problems_, which is sorted by line at the end. It holds the catalogue by
// reference, and the walk's results point into its lines, so the catalogue must outlive the check.
class FolderCheck {
 public:
  FolderCheck(const std::string& folder, const CatalogueText& catalogue)
      : folder_(folder), catalogue_(catalogue) {}

  std::vector<CatalogueProblem> Run() {
    std::vector<NamedFile> files = NamedFilesOf(catalogue_, &problems_);
    // Malformed hashes are reported here once per entry; the loop below compares only well-formed
    // ones, so one bad value does not give two problems.
    CheckHashValues();
    // A catalogue without [SHA256] pins nothing, so missing hashes are no problem there. Once the
    // section exists, even empty, every named file found in the folder needs one.
    bool pinned = catalogue_.FindSection("SHA256") != nullptr;
    for (const NamedFile& file : files) {
      std::string local = PublishedFilePath(folder_, file.path);
      if (local.empty()) {
        Add(file.line->number, file.path + ": the path leaves the folder");
        continue;
      }
      if (!FileExists(local)) {
        Add(file.line->number, file.path + ": no such file in the folder");
        continue;
      }
      const CatalogueLine* hash = catalogue_.Find("SHA256", file.path);
      // A file named twice is reported once at its hash's line.
      if (hash && IsSha256Text(hash->value) && hashLinesReported_.insert(hash->number).second &&
          LowerCase(hash->value) != FileSha256Text(local))
        Add(hash->number, file.path + ": the hash does not match the file");
      if (!hash && pinned)
        Add(file.line->number, file.path + (PathFitsAHashKey(file.path) ? ": no hash in [SHA256]"
                                                                        : ": holds \"=\", so no [SHA256] key can name it"));
      if (file.hasSpec) CheckSpec(file, local);
    }
    // Stable, so problems of one line stay in the order they were found.
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const CatalogueProblem& a, const CatalogueProblem& b) { return a.line < b.line; });
    return problems_;
  }

 private:
  void Add(int line, const std::string& text) { problems_.push_back(CatalogueProblem{line, text}); }

  void CheckHashValues() {
    const CatalogueSection* section = catalogue_.FindSection("SHA256");
    if (!section) return;
    for (int index : section->entries) {
      const CatalogueLine& line = catalogue_.Lines()[index];
      if (!IsSha256Text(line.value)) Add(line.number, line.name + ": the hash is not 64 hexadecimal digits");
    }
  }

  // Fields 5 to 7 of the install entry, when it has them, against the archive's first entry.
  void CheckSpec(const NamedFile& file, const std::string& local) {
    std::vector<SpecField> fields = SplitSpecFields(file.spec);
    // Fields count from 1 in the messages and from 0 here: field 5 is fields[4]. A shorter
    // specification has nothing to compare, so its archive is not even opened here.
    if (fields.size() < 5) return;
    int line = file.line->number;
    FirstEntryFacts facts = ReadFirstEntryFacts(local);
    if (!facts.readable) {
      Add(line, file.path + ": not a readable zip archive");
      return;
    }
    DateTime date = ParseHttpDate(fields[4].text);
    const std::string entry = " (" + facts.name + ")";
    if (date == 0) {
      Add(line, file.path + ": field 5 \"" + fields[4].text + "\" is no HTTP date");
    } else if (!SameSecond(date, facts.date)) {
      Add(line, file.path + ": field 5 says " + fields[4].text + ", the first entry" + entry + " is dated " +
                    HttpDateText(facts.date));
    }
    // A specification may stop after field 5 or 6; what it has is checked and the rest is not
    // missed. A wrong field does not end the check, so one entry can give a problem for each of
    // the three.
    if (fields.size() < 6) return;
    int64_t size = 0;
    // Compared as numbers, so "+120" and "0120" both match a size of 120.
    if (!ReadWholeNumberText(fields[5].text, &size)) {
      Add(line, file.path + ": field 6 \"" + fields[5].text + "\" is no whole number");
    } else if (size != facts.size) {
      Add(line, file.path + ": field 6 says " + fields[5].text + " bytes, the first entry" + entry + " has " +
                    std::to_string(facts.size));
    }
    if (fields.size() < 7) return;
    bool versionUsable = true;
    FixedFileInfo version = ParseVersionText(fields[6].text, &versionUsable);
    // Asked first, because without the archive's version there is nothing to hold field 7 against,
    // whatever its text.
    if (!facts.versionRead) {
      Add(line, file.path + ": the version of the first entry" + entry + " cannot be read");
    } else if (!versionUsable) {
      Add(line, file.path + ": field 7 \"" + fields[6].text + "\" is no version of four numbers");
    } else if (CompareVersions(version, facts.version) != 0) {
      Add(line, file.path + ": field 7 says " + fields[6].text + ", the first entry" + entry + " is version " +
                    VersionTextOf(facts.version));
    }
  }

  const std::string folder_;
  const CatalogueText& catalogue_;
  std::vector<CatalogueProblem> problems_;
  // Line numbers of the hashes already compared. A number goes in before the comparison, so a file
  // named by several entries is hashed once even when its hash matches.
  std::set<int> hashLinesReported_;
};

}  // namespace

// Returns 0 only when nothing was found, and 1 for problems as well as for a catalogue that cannot
// be read. Problems go to out, being the report asked for. A signature problem has no catalogue
// line and counts as one more.
int CheckCommand(const std::string& www, const std::string& publicKeyFile, std::string* out, std::string* err) {
  std::string folder = FolderOf(www);
  std::string text;
  if (!ReadCatalogueOf(folder, &text, err)) return 1;
  CatalogueText catalogue(text);
  std::vector<CatalogueProblem> problems = FolderCheck(folder, catalogue).Run();
  for (const CatalogueProblem& problem : problems)
    *out += std::string(kCatalogueName) + ":" + std::to_string(problem.line) + ": " + problem.text + "\n";
  size_t count = problems.size();
  if (!publicKeyFile.empty()) {
    std::string problem = SignatureProblem(text, folder + kCatalogueSignatureName, publicKeyFile);
    if (!problem.empty()) {
      *out += problem + "\n";
      ++count;
    }
  }
  if (count == 0) {
    *out += "no problems found\n";
    return 0;
  }
  return 1;
}
