// zip_entry_writers.cpp: the writer threads, the pieces handed to them, and what the walk's thread finishes after them.
#include "installer/zip_entry_writers.h"

#include <algorithm>
#include <system_error>

#include "settings/setup_settings.h"
#include "installer/zip_damage.h"
#include "installer/zip_extract_entry.h"
#include "installer/zip_temporary_output.h"
#include "platform/file_system.h"
#include "platform/message_box.h"

namespace {

// Four writers keep the system busy with one file each while the walk
// inflates; more only queue behind one another there. Eight pieces in flight
// keep memory at 2 MiB whatever the archive holds.
const int kMaxWriters = 4;
const size_t kMaxBuffers = 8;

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

std::vector<char>* ZipEntryWriters::TakeBuffer() {
  std::unique_lock<std::mutex> hold(lock_);
  if (freeBuffers_.empty() && buffers_.size() < kMaxBuffers) {
    buffers_.emplace_back(new std::vector<char>(kZipPieceSize));
    return buffers_.back().get();
  }
  room_.wait(hold, [this] { return !freeBuffers_.empty(); });
  std::vector<char>* bytes = freeBuffers_.back();
  freeBuffers_.pop_back();
  return bytes;
}

void ZipEntryWriters::ReturnBuffer(std::vector<char>* bytes) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    freeBuffers_.push_back(bytes);
  }
  room_.notify_one();
}

// Called with the lock held, before a job is queued. False when no writer
// runs and none can be started (the system is out of threads).
bool ZipEntryWriters::StartWriterIfNeeded() {
  if (idleWriters_ > 0 || writers_.size() >= static_cast<size_t>(kMaxWriters)) return true;
  int index = static_cast<int>(writers_.size());
  try {
    writers_.emplace_back([this, index] { WriterLoop(index); });
  } catch (const std::system_error&) {
  }
  return !writers_.empty();
}

bool ZipEntryWriters::Extract(unzFile archive, const unz_file_info64& info, const std::string& name,
                              const std::string& destination) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return ReportUnopenableEntry(name);
  Job* job = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (StartWriterIfNeeded()) {
      job = new Job;
      job->number = jobsMade_++;
      job->outputPath = destination + name;
      queue_.push_back(job);
      ++unfinished_;
    }
  }
  if (job == nullptr) {
    unzCloseCurrentFile(archive);
    return ExtractCurrentEntry(archive, info, name, destination);
  }
  jobsWaiting_.notify_one();

  uint64_t total = 0;
  bool readFailed = false;
  for (;;) {
    std::vector<char>* bytes = TakeBuffer();
    int got = unzReadCurrentFile(archive, bytes->data(), kZipPieceSize);
    if (got <= 0) {
      ReturnBuffer(bytes);
      readFailed = got < 0;
      break;
    }
    total += static_cast<uint64_t>(got);
    std::lock_guard<std::mutex> hold(lock_);
    job->pieces.push_back(Piece{bytes, got});
    piecesCame_.notify_all();
  }
  int closed = unzCloseCurrentFile(archive);
  bool damaged = readFailed || total != info.uncompressed_size || closed == UNZ_CRCERROR;
  SystemTime utc;
  bool dated = !damaged && EntryDateUtc(info.tmu_date, &utc);
  {
    // Told with the lock held: once it is let go the writer may finish and
    // delete the job.
    std::lock_guard<std::mutex> hold(lock_);
    job->whole = !damaged;
    job->dated = dated;
    if (dated) job->utc = utc;
    job->ended = true;
    piecesCame_.notify_all();
  }
  if (!damaged) return true;
  SetupSettings.InstallSucceeded = false;
  NoteDamagedEntry();
  ShowMessageBox(CrcErrorText(name), kBoxOk | kBoxIconExclamation);
  return false;
}

void ZipEntryWriters::WriterLoop(int index) {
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
    WriteJob(job, index);
  }
}

void ZipEntryWriters::WriteJob(Job* job, int index) {
  // Each writer counts its temporary names from its own start, so that two
  // writers in one folder do not try the same names first.
  std::string temporary;
  FileOwner file(CreateTemporaryBeside(job->outputPath, index * 1000, &temporary));
  bool failed = !file.IsOpen();
  int64_t offset = 0;
  for (;;) {
    Piece piece;
    {
      std::unique_lock<std::mutex> hold(lock_);
      piecesCame_.wait(hold, [job] { return job->ended || !job->pieces.empty(); });
      if (job->pieces.empty()) break;
      piece = job->pieces.front();
      job->pieces.pop_front();
    }
    if (!failed && !WriteFileAt(file.get(), offset, piece.bytes->data(), piece.size)) failed = true;
    offset += piece.size;
    ReturnBuffer(piece.bytes);
  }
  // The job has ended: its verdict and date are set and no longer change.
  bool leftBeside = false;
  if (failed || !job->whole) {
    file.Close();
    if (!temporary.empty()) DeleteOneFile(temporary);
  } else {
    if (job->dated) WriteLastWriteUtcOf(file.get(), job->utc);
    leftBeside = !MoveOpenFile(file.get(), job->outputPath);
    file.Close();
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (failed) leftovers_.push_back(Leftover{job->number, job->outputPath, std::string()});
    if (leftBeside) leftovers_.push_back(Leftover{job->number, job->outputPath, temporary});
    --unfinished_;
  }
  delete job;
  room_.notify_all();
}

void ZipEntryWriters::Settle() {
  std::vector<Leftover> left;
  {
    std::unique_lock<std::mutex> hold(lock_);
    room_.wait(hold, [this] { return unfinished_ == 0; });
    left.swap(leftovers_);
  }
  std::sort(left.begin(), left.end(), [](const Leftover& a, const Leftover& b) { return a.number < b.number; });
  for (const Leftover& entry : left) {
    if (entry.temporary.empty()) {
      SetupSettings.InstallSucceeded = false;
    } else {
      PutTemporaryInPlace(entry.temporary, entry.outputPath, false);
    }
  }
}
