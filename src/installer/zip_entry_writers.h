// zip_entry_writers.h: a few threads that inflate and write new entries' files while the walk reads on.
//
// Inflating is most of an archive's cost, and creating, renaming and closing a
// file are round trips to the system (under Wine each one a request to its
// server): done one after another on one thread, an archive of many files
// takes as long as the slowest of the two added up. So the walk only reads the
// directory and hands each entry known to be absent to a writer, which opens
// the archive on its own, inflates and checks that entry, creates its file
// (under a temporary name renamed into place when whole, unless the walk is
// staged), and dates it. The writers touch only
// their own files: every decision, box and flag stays with the walk's thread,
// and Settle hands back, in entry order, what a writer could not finish alone.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_times.h"
#include "unzip.h"

class ZipEntryWriters {
 public:
  // The writers read the archive at archivePath, each through a handle of its
  // own. straightIn: each file is created under its own name rather than a
  // temporary one renamed into place when whole, for a staged walk, whose
  // transaction empties the folders it made if the run fails or ends half way;
  // elsewhere a file cut off under its name would later pass for current.
  ZipEntryWriters(const std::string& archivePath, bool straightIn)
      : archivePath_(archivePath), straightIn_(straightIn) {}
  ~ZipEntryWriters();  // settles, then ends the threads
  ZipEntryWriters(const ZipEntryWriters&) = delete;
  ZipEntryWriters& operator=(const ZipEntryWriters&) = delete;

  // Hands the archive's current entry (not empty, and nothing stands at
  // destination + name) to a writer and returns at once: true when it was
  // handed on. Where no thread can be started, the entry is written here by
  // ExtractCurrentEntry, and the result is its verdict.
  bool Extract(unzFile archive, const unz_file_info64& info, const std::string& name,
               const std::string& destination);

  // Waits until every entry handed on is in place or given up, then finishes
  // here, in entry order, what the writers left: a damaged entry shows the CRC
  // error box and clears InstallSucceeded, as ExtractCurrentEntry does; a whole
  // file whose rename found something at its path replaces it (RemoveOldFile
  // with its box); an output that could not be written clears InstallSucceeded.
  void Settle();

  // Entries are handed to the writers a few dozen at a time (each wake-up of
  // a waiting writer is a round trip to the system); this hands on the rest.
  // Settle does it first.
  void Flush();

  // The bytes of the entries handed on so far: what the writers still have to do or did.
  uint64_t HandedBytes() const { return handedBytes_; }

 private:
  // One entry on its way; its writer deletes it when done.
  struct Job {
    uint64_t number;  // its place in the walk
    unz64_file_pos position;
    uint64_t size;
    std::string name;
    std::string outputPath;
    tm_unz date;
  };
  enum LeftoverKind { kUnwritable, kDamaged, kLeftBeside };
  // What a writer could not finish alone, for Settle.
  struct Leftover {
    uint64_t number;
    LeftoverKind kind;
    std::string name;
    std::string outputPath;
    std::string temporary;  // kLeftBeside: the whole file waiting beside its place
  };

  bool StartWriterIfNeeded();
  void WriterLoop(int index);
  void WriteJob(unzFile archive, std::vector<char>* piece, Job* job, int index);

  const std::string archivePath_;
  const bool straightIn_;
  std::mutex lock_;
  std::condition_variable jobsWaiting_;  // a job was queued, or stop
  std::condition_variable done_;         // a job was done
  std::deque<Job*> queue_;               // handed on, no writer yet
  std::vector<Job*> pending_;  // held back by the walk's thread until Flush
  std::vector<Leftover> leftovers_;
  uint64_t jobsMade_ = 0;
  uint64_t handedBytes_ = 0;  // the walk's thread only
  int unfinished_ = 0;
  int idleWriters_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> writers_;
};
