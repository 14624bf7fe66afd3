// zip_entry_writers.cpp: the writer threads, the entries handed to them, and what the walk's thread finishes after them.
#include "installer/zip_entry_writers.h"

#include <algorithm>
#include <system_error>

#include "settings/setup_settings.h"
#include "files/run_log.h"
#include "installer/zip_archive_io.h"
#include "installer/zip_damage.h"
#include "installer/zip_extract_entry.h"
#include "installer/zip_temporary_output.h"
#include "platform/file_system.h"
#include "platform/message_box.h"

namespace {

// Four writers keep the cores busy inflating and the system busy with one
// file each; more only queue behind one another there. Each holds one piece
// and one inflate state, so memory stays near 2 MiB whatever the archive holds.
const int kMaxWriters = 4;
const size_t kEntriesPerHandOver = 32;

// Closes a writer's own handle on the archive.
struct ArchiveHandle {
  unzFile archive = nullptr;
  ~ArchiveHandle() {
    if (archive != nullptr) unzClose(archive);
  }
};

enum Inflated { kWhole, kDamagedEntry, kNotWritten };

// The entry at the archive's current place inflated into file, checked against
// its length and CRC.
Inflated InflateEntry(unzFile archive, uint64_t size, FileHandle file, std::vector<char>* piece) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return kDamagedEntry;
  uint64_t total = 0;
  const PieceOutcome outcome = InflateInto(archive, file, piece, &total);
  int closed = unzCloseCurrentFile(archive);
  if (outcome == kWriteFailed) return kNotWritten;
  return outcome == kReadFailed || total != size || closed == UNZ_CRCERROR ? kDamagedEntry : kWhole;
}

}  // namespace

ZipEntryWriters::~ZipEntryWriters() {
  Settle();
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  jobsWaiting_.notify_all();
  for (std::thread& writer : writers_) writer.join();
}

// Called with the lock held, before a job is queued. False when no writer
// runs and none can be started (the system is out of threads).
bool ZipEntryWriters::StartWriterIfNeeded() {
  if (idleWriters_ > static_cast<int>(queue_.size()) || writers_.size() >= static_cast<size_t>(kMaxWriters))
    return true;
  int index = static_cast<int>(writers_.size());
  try {
    writers_.emplace_back([this, index] { WriterLoop(index); });
  } catch (const std::system_error&) {
  }
  return !writers_.empty();
}

bool ZipEntryWriters::Extract(unzFile archive, const unz_file_info64& info, const std::string& name,
                              const std::string& destination) {
  Job* job = new Job;
  if (unzGetFilePos64(archive, &job->position) != UNZ_OK) {
    delete job;
    return ExtractCurrentEntry(archive, info, name, destination);
  }
  job->size = info.uncompressed_size;
  job->name = name;
  job->outputPath = destination + name;
  job->date = info.tmu_date;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!StartWriterIfNeeded()) {
      delete job;
      job = nullptr;
    } else {
      job->number = jobsMade_++;
      ++unfinished_;
    }
  }
  if (job == nullptr) return ExtractCurrentEntry(archive, info, name, destination);
  handedBytes_ += job->size;
  pending_.push_back(job);
  if (pending_.size() >= kEntriesPerHandOver) Flush();
  return true;
}

void ZipEntryWriters::WriterLoop(int index) {
  ArchiveHandle own;
  std::vector<char> piece(kZipPieceSize);
  for (;;) {
    Job* job;
    {
      std::unique_lock<std::mutex> hold(lock_);
      ++idleWriters_;
      jobsWaiting_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
      --idleWriters_;
      if (queue_.empty()) return;
      job = queue_.front();
      queue_.pop_front();
    }
    if (own.archive == nullptr) own.archive = OpenZipArchive(archivePath_);
    WriteJob(own.archive, &piece, job, index);
  }
}

void ZipEntryWriters::WriteJob(unzFile archive, std::vector<char>* piece, Job* job, int index) {
  std::string temporary;
  FileHandle opened = straightIn_ ? OpenFileHandle(job->outputPath, kCreateNew, kShareNone) : kNoFile;
  // Each writer counts its temporary names from its own start, so that two
  // writers in one folder do not try the same names first.
  if (opened == kNoFile) opened = CreateTemporaryBeside(job->outputPath, index * 1000, &temporary);
  FileOwner file(opened);
  const bool made = file.IsOpen();
  const std::string& written = temporary.empty() ? job->outputPath : temporary;
  Inflated inflated = kNotWritten;
  if (made) {
    // An archive that opened for the walk and not again here is read no further.
    inflated = archive != nullptr && unzGoToFilePos64(archive, &job->position) == UNZ_OK
                   ? InflateEntry(archive, job->size, file.get(), piece)
                   : kNotWritten;
  }
  bool leftBeside = false, last = false;
  if (inflated != kWhole) {
    file.Close();
    if (made) DeleteOneFile(written);
  } else {
    DateOpenFile(file.get(), job->date);
    leftBeside = !temporary.empty() && !MoveOpenFile(file.get(), job->outputPath);
    file.Close();
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (inflated == kNotWritten) leftovers_.push_back(Leftover{job->number, kUnwritable, job->name, job->outputPath, ""});
    if (inflated == kDamagedEntry) leftovers_.push_back(Leftover{job->number, kDamaged, job->name, job->outputPath, ""});
    if (leftBeside) leftovers_.push_back(Leftover{job->number, kLeftBeside, job->name, job->outputPath, temporary});
    --unfinished_;
    last = unfinished_ == 0;
  }
  delete job;
  // Only Settle waits, and only for the last: each wake-up is a round trip to the system.
  if (last) done_.notify_all();
}

void ZipEntryWriters::Flush() {
  if (pending_.empty()) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (Job* job : pending_) queue_.push_back(job);
  }
  pending_.clear();
  jobsWaiting_.notify_all();
}

void ZipEntryWriters::Settle() {
  Flush();
  std::vector<Leftover> left;
  {
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [this] { return unfinished_ == 0; });
    left.swap(leftovers_);
  }
  std::sort(left.begin(), left.end(), [](const Leftover& a, const Leftover& b) { return a.number < b.number; });
  for (const Leftover& entry : left) {
    switch (entry.kind) {
      case kUnwritable:
        SetupSettings.InstallSucceeded = false;
        LogEvent("Not written: " + entry.outputPath + ": it could not be written");
        break;
      case kDamaged:
        ReportDamagedEntry(entry.name);
        LogEvent("Not written: " + entry.outputPath + ": its entry is damaged");
        break;
      case kLeftBeside:
        PutTemporaryInPlace(entry.temporary, entry.outputPath, false);
        break;
    }
  }
}
