// zip_entry_writers.h: a few threads that write new entries' files while the walk inflates the next entries.
//
// Creating, renaming and closing a file are round trips to the system (under
// Wine each one a request to its server); made one after another for an
// archive of many small files they take longer than inflating it. So the walk
// inflates on its own thread and hands each entry known to be absent to a
// writer, which creates its temporary file, writes the pieces as they come,
// dates it and renames it into place. The writers touch only their own files:
// every decision, box and flag stays with the walk's thread, and Settle hands
// back what a writer could not finish alone.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_times.h"
#include "unzip.h"

class ZipEntryWriters {
 public:
  ZipEntryWriters() = default;
  ~ZipEntryWriters();  // settles, then ends the threads
  ZipEntryWriters(const ZipEntryWriters&) = delete;
  ZipEntryWriters& operator=(const ZipEntryWriters&) = delete;

  // Inflates the archive's current entry (not empty, and nothing stands at
  // destination + name) and hands its bytes to a writer as they come. A
  // damaged entry shows the CRC error box and clears InstallSucceeded here, as
  // ExtractCurrentEntry does, and its file is discarded. False when the entry
  // cannot be opened or is damaged. Where no thread can be started, the entry
  // is written here by ExtractCurrentEntry.
  bool Extract(unzFile archive, const unz_file_info64& info, const std::string& name,
               const std::string& destination);

  // Waits until every entry handed on is in place or given up, then finishes
  // here, in entry order, what the writers left: a whole file whose rename
  // found something at its path replaces it (RemoveOldFile with its box), and
  // an output that could not be written clears InstallSucceeded.
  void Settle();

 private:
  struct Piece {
    std::vector<char>* bytes;
    int32_t size;
  };
  // One entry on its way; its writer deletes it when done.
  struct Job {
    uint64_t number;  // its place in the walk
    std::string outputPath;
    std::deque<Piece> pieces;
    bool ended = false;  // no more pieces come
    bool whole = false;  // every byte arrived and the CRC matched
    bool dated = false;
    SystemTime utc{};
  };
  // What a writer could not finish alone, for Settle.
  struct Leftover {
    uint64_t number;
    std::string outputPath;
    std::string temporary;  // empty: the output could not be written
  };

  std::vector<char>* TakeBuffer();
  void ReturnBuffer(std::vector<char>* bytes);
  bool StartWriterIfNeeded();
  void WriterLoop(int index);
  void WriteJob(Job* job, int index);

  std::mutex lock_;
  std::condition_variable jobsWaiting_;  // a job was queued, or stop
  std::condition_variable piecesCame_;   // a piece came, or a job's end
  std::condition_variable room_;         // a buffer came back, or a job was done
  std::deque<Job*> queue_;               // handed on, no writer yet
  std::vector<Leftover> leftovers_;
  uint64_t jobsMade_ = 0;
  int unfinished_ = 0;
  int idleWriters_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> writers_;
  std::vector<std::unique_ptr<std::vector<char>>> buffers_;
  std::vector<std::vector<char>*> freeBuffers_;
};
