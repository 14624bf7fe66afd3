// install_journal.cpp: the journal's lines, written one at a time and read back.
#include "installer/install_journal.h"

#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "installer/install_record.h"
#include "installer/tab_lines.h"
#include "platform/drive_folders.h"
#include "text/text_helpers.h"

namespace {

const char kHeader[] = "darovad-journal 1";
const char kExtension[] = ".journal";
// A journal names a program's files, as its record does.
const size_t kMostJournals = 32767;


std::string Optional(const std::string& path) { return path.empty() ? "-" : path; }
std::string FromOptional(const std::string& field) { return field == "-" ? std::string() : field; }

bool ReadLine(const std::vector<std::string>& f, InstallJournal* journal) {
  const std::string& kind = f[0];
  if (kind == "section" && f.size() == 2) {
    journal->section = f[1];
  } else if (kind == "made-folder" && f.size() == 2 && !f[1].empty()) {
    journal->madeFolders.push_back(f[1]);
  } else if (kind == "stage" && f.size() == 3 && !f[1].empty() && !f[2].empty()) {
    journal->staged.push_back({f[1], f[2]});
  } else if (kind == "move" && f.size() == 4 && !f[1].empty() && !f[2].empty()) {
    journal->moves.push_back({f[1], f[2], FromOptional(f[3])});
  } else if (kind == "remove" && f.size() == 3 && !f[1].empty() && !f[2].empty()) {
    journal->moves.push_back({"", f[1], f[2]});
  } else if (kind == "entry" && f.size() == 4) {
    journal->hasEntry = true;
    journal->entryVersion = f[1];
    journal->entryIcon = FromOptional(f[2]);
    journal->entrySetupCopy = FromOptional(f[3]);
  } else if (kind == "committed" && f.size() == 1) {
    journal->committed = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string InstallJournalPath(const std::string& installFolder, const std::string& section) {
  std::string record = InstallRecordPath(installFolder, section);
  return record.substr(0, record.size() - 4) + kExtension;
}

std::vector<std::string> InstallJournalsIn(const std::string& installFolder) {
  const std::string folder = InstallRecordFolder(installFolder);
  std::vector<std::string> journals;
  if (!FolderExists(folder)) return journals;
  const std::string extension = kExtension;
  for (const std::string& name : PlatformListFiles(folder, kMostJournals)) {
    if (name.size() > extension.size() && EqualNoCase(name.substr(name.size() - extension.size()), extension))
      journals.push_back(folder + name);
  }
  return journals;
}

bool ParseInstallJournal(const std::string& text, InstallJournal* journal) {
  *journal = InstallJournal();
  // A line cut short by the end of the process was never finished: it does not count.
  return ReadTabLines(
      text, kHeader, false, [journal](const std::vector<std::string>& fields) { return ReadLine(fields, journal); },
      &journal->damagedLines);
}

bool ReadInstallJournal(const std::string& path, InstallJournal* journal, bool* tooLarge) {
  *journal = InstallJournal();
  std::string text;
  const WholeFileRead read = ReadWholeFileUpTo(path, kMostJournalBytes, &text);
  if (tooLarge != nullptr) *tooLarge = read == kWholeFileTooLarge;
  if (read != kWholeFileRead) return false;
  return ParseInstallJournal(text, journal);
}

bool JournalWriter::Begin(const std::string& path, const std::string& section) {
  EnsureFolder(DirectoryPart(path));
  path_ = path;
  offset_ = 0;
  held_.clear();
  broken_ = false;
  Close();
  file_ = OpenFileHandle(path, kCreateTruncated, kShareNone);
  return Line({kHeader}) && Line({"section", section});
}

void JournalWriter::Close() {
  CloseFileHandle(file_);
  file_ = kNoFile;
}

bool JournalWriter::Line(std::initializer_list<std::string> fields, bool hold) {
  if (broken_ || file_ == kNoFile) return false;
  std::string text;
  for (const std::string& field : fields) {
    if (!IsTabFieldWritable(field)) {
      broken_ = true;
      return false;
    }
    if (!text.empty()) text += '\t';
    text += field;
  }
  text += "\r\n";
  // A journal past the bound could not be read back to finish or undo what it tells.
  if (offset_ + static_cast<int64_t>(held_.size() + text.size()) > kMostJournalBytes) {
    broken_ = true;
    return false;
  }
  held_ += text;
  return hold || Write(std::string());
}

// Writes the held lines, then text; one write for all of them.
bool JournalWriter::Write(const std::string& text) {
  held_ += text;
  if (held_.empty()) return true;
  if (!WriteFileAt(file_, offset_, held_.data(), static_cast<int32_t>(held_.size()))) {
    broken_ = true;
    return false;
  }
  offset_ += static_cast<int64_t>(held_.size());
  held_.clear();
  return true;
}

bool JournalWriter::MadeFolder(const std::string& folder) { return Line({"made-folder", folder}); }

bool JournalWriter::Staged(const JournalStagedFile& file) { return Line({"stage", file.temporary, file.target}); }

bool JournalWriter::Move(const JournalMove& move) {
  if (move.temporary.empty()) return Line({"remove", move.target, move.backup}, true);
  return Line({"move", move.temporary, move.target, Optional(move.backup)}, true);
}

bool JournalWriter::Entry(const std::string& version, const std::string& icon, const std::string& setupCopy) {
  return Line({"entry", version, Optional(icon), Optional(setupCopy)}, true);
}

bool JournalWriter::Committed() { return Line({"committed"}); }

bool JournalWriter::Flush(bool toDisk) {
  return !broken_ && file_ != kNoFile && Write(std::string()) && (!toDisk || FlushFileToDisk(file_));
}
