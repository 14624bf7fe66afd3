// deterministic_zip.cpp: the archive's records, the pieces deflated on worker threads, written in entry order.
#include "publish/deterministic_zip.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "publish/zip_piece_deflate.h"

namespace {

const uint16_t kStored = 0, kDeflated = 8;
const uint16_t kMadeBy = 20;       // MS-DOS (0) in the high byte, version 2.0
const uint16_t kNeeded = 20;       // deflate needs 2.0
const int64_t kMostOffset = 0xFFFFFFFFll;
const size_t kOutBuffer = 1 << 20;

void Put16(std::string* out, uint32_t value) {
  out->push_back(static_cast<char>(value & 0xFF));
  out->push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// What an entry became.
struct Written {
  uint16_t method = kStored;
  uint32_t crc = 0;
  int64_t compressed = 0;
  int64_t offset = 0;  // of its local header
};

// The record fields a local header and a central record share, from "version needed" on.
std::string CommonFields(const ZipSourceEntry& entry, const Written& written) {
  std::string out;
  Put16(&out, kNeeded);
  Put16(&out, 0);  // no flags: sizes stand in the header, names are the code page's
  Put16(&out, written.method);
  Put16(&out, entry.dosTime);
  Put16(&out, entry.dosDate);
  Put32(&out, written.crc);
  Put32(&out, static_cast<uint32_t>(written.compressed));
  Put32(&out, static_cast<uint32_t>(entry.size));
  Put16(&out, static_cast<uint32_t>(entry.name.size()));
  Put16(&out, 0);  // no extra field
  return out;
}

std::string LocalHeader(const ZipSourceEntry& entry, const Written& written) {
  std::string out;
  Put32(&out, 0x04034b50);
  out += CommonFields(entry, written);
  return out + entry.name;
}

std::string CentralRecord(const ZipSourceEntry& entry, const Written& written) {
  std::string out;
  Put32(&out, 0x02014b50);
  Put16(&out, kMadeBy);
  out += CommonFields(entry, written);
  Put16(&out, 0);  // comment
  Put16(&out, 0);  // disk
  Put16(&out, 0);  // internal attributes
  Put32(&out, entry.isFolder ? 0x10 : 0);
  Put32(&out, static_cast<uint32_t>(written.offset));
  return out + entry.name;
}

// The archive file, written through a buffer; bytes already given can be
// changed again (a local header once its entry's sizes are known).
class ArchiveOut {
 public:
  explicit ArchiveOut(FileHandle file) : file_(file) {}
  int64_t End() const { return start_ + static_cast<int64_t>(buffer_.size()); }
  int64_t HighWater() const { return std::max(highWater_, End()); }
  bool Append(const char* bytes, size_t length) {
    buffer_.append(bytes, length);
    return buffer_.size() < kOutBuffer || Flush();
  }
  bool Append(const std::string& bytes) { return Append(bytes.data(), bytes.size()); }
  // Moves the end back to at (bytes after it are written over later).
  bool Rewind(int64_t at) {
    if (!Flush()) return false;
    highWater_ = std::max(highWater_, start_);
    start_ = at;
    return true;
  }
  // At a place before the end; the bytes it covers stand already.
  bool WriteAt(int64_t at, const std::string& bytes) {
    if (at >= start_) {
      buffer_.replace(static_cast<size_t>(at - start_), bytes.size(), bytes);
      return true;
    }
    // Part of it may still be in the buffer, which must not write over it later.
    return Flush() && WriteFileAt(file_, at, bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  bool Flush() {
    if (buffer_.empty()) return true;
    bool ok = WriteFileAt(file_, start_, buffer_.data(), static_cast<int32_t>(buffer_.size()));
    start_ += static_cast<int64_t>(buffer_.size());
    buffer_.clear();
    return ok;
  }

 private:
  FileHandle file_;
  int64_t start_ = 0;  // where the buffer's first byte goes
  int64_t highWater_ = 0;
  std::string buffer_;
};

// One piece of one file: its place, and what a worker made of it.
struct Piece {
  size_t entry = 0;
  int64_t offset = 0;
  uint32_t length = 0;
  bool last = false;
  // The worker's results.
  bool done = false;
  std::string failure;
  uint32_t crc = 0;
  std::vector<char> data;      // the window before it, then the piece itself
  std::vector<char> deflated;
};

// Reads count bytes at offset whole; false on a short read.
bool ReadExactly(FileHandle file, int64_t offset, char* into, size_t count) {
  while (count > 0) {
    int32_t got = ReadFileAt(file, offset, into, static_cast<int32_t>(std::min<size_t>(count, 1 << 24)));
    if (got <= 0) return false;
    offset += got;
    into += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

class PieceWorkers {
 public:
  PieceWorkers(const std::vector<ZipSourceEntry>& entries, const std::vector<bool>& storeOnly, int threads)
      : entries_(entries), storeOnly_(storeOnly) {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].isFolder || entries[i].size == 0) continue;
      for (int64_t at = 0; at < entries[i].size; at += kZipDeflatePiece) {
        Piece piece;
        piece.entry = i;
        piece.offset = at;
        piece.length = static_cast<uint32_t>(std::min<int64_t>(kZipDeflatePiece, entries[i].size - at));
        piece.last = at + piece.length == entries[i].size;
        pieces_.push_back(piece);
      }
    }
    threads = std::max(1, threads);
    ahead_ = static_cast<size_t>(threads) * 3;
    slots_.resize(ahead_);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~PieceWorkers() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  size_t Count() const { return pieces_.size(); }
  const Piece& PlaceOf(size_t index) const { return pieces_[index]; }
  // Waits for piece index, handed out in order; good until the next Take.
  Piece& Take(size_t index) {
    std::unique_lock<std::mutex> hold(lock_);
    Piece& piece = slots_[index % ahead_];
    done_.wait(hold, [&] { return piece.done && piece.entry == pieces_[index].entry &&
                                  piece.offset == pieces_[index].offset; });
    return piece;
  }
  // Frees piece index's slot for a later piece.
  void Release(size_t index) {
    std::lock_guard<std::mutex> hold(lock_);
    slots_[index % ahead_].done = false;
    released_ = index + 1;
    wake_.notify_all();
  }

 private:
  void Work() {
    PieceDeflater deflater;
    for (;;) {
      size_t index;
      {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [&] { return stopping_ || (next_ < pieces_.size() && next_ < released_ + ahead_); });
        if (stopping_) return;
        index = next_++;
      }
      Piece piece = pieces_[index];
      Make(&piece, &deflater);
      piece.done = true;
      std::lock_guard<std::mutex> hold(lock_);
      std::swap(slots_[index % ahead_], piece);
      done_.notify_all();
    }
  }
  void Make(Piece* piece, PieceDeflater* deflater) {
    const ZipSourceEntry& entry = entries_[piece->entry];
    const int64_t window = std::min<int64_t>(piece->offset, kZipDeflateWindow);
    FileOwner file(OpenFileHandle(entry.path, kOpenForRead, kShareReadWrite));
    piece->data.resize(static_cast<size_t>(window) + piece->length);
    if (!file.IsOpen() || !ReadExactly(file.get(), piece->offset - window, piece->data.data(), piece->data.size()) ||
        (piece->last && FileLengthOf(file.get()) != entry.size)) {
      piece->failure = entry.path + ": cannot be read, or changed while it was read";
      return;
    }
    piece->crc = Crc32Of(piece->data.data() + window, piece->length);
    if (storeOnly_[piece->entry]) return;
    if (!deflater->Deflate(piece->data, static_cast<size_t>(window), piece->last, &piece->deflated))
      piece->failure = entry.path + ": cannot be deflated";
  }

  const std::vector<ZipSourceEntry>& entries_;
  const std::vector<bool>& storeOnly_;
  std::vector<Piece> pieces_;
  std::vector<Piece> slots_;
  size_t ahead_ = 1;
  std::mutex lock_;
  std::condition_variable wake_, done_;
  size_t next_ = 0, released_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Writes the archive once. An entry of several pieces that deflate does not
// shrink is written again stored over its deflated bytes; storeOnly (when it
// says so beforehand) spares that, and *overlong tells that bytes of such a
// rewrite were left past the archive's end.
bool WriteArchiveOnce(FileHandle file, const std::vector<ZipSourceEntry>& entries, std::vector<bool>* storeOnly,
                      int threads, bool* overlong, std::string* err) {
  ArchiveOut out(file);
  const auto unwritten = [err] {
    *err += "the archive cannot be written\n";
    return false;
  };
  std::vector<Written> written(entries.size());
  PieceWorkers workers(entries, *storeOnly, threads);
  size_t next = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ZipSourceEntry& entry = entries[i];
    Written& result = written[i];
    result.offset = out.End();
    const std::string header = LocalHeader(entry, result);
    const int64_t dataStart = result.offset + static_cast<int64_t>(header.size());
    if (!out.Append(header)) return unwritten();
    bool deflating = !(*storeOnly)[i] && entry.size > 0;
    bool first = true;
    while (next < workers.Count() && workers.PlaceOf(next).entry == i) {
      Piece& piece = workers.Take(next);
      if (!piece.failure.empty()) {
        *err += piece.failure + "\n";
        return false;
      }
      result.crc = first ? piece.crc : Crc32Joined(result.crc, piece.crc, piece.length);
      first = false;
      const size_t window = piece.data.size() - piece.length;
      // A file of one piece that deflate does not shrink is stored from the piece at hand.
      if (deflating && piece.offset == 0 && piece.last && piece.deflated.size() >= piece.length) deflating = false;
      bool ok = deflating ? out.Append(piece.deflated.data(), piece.deflated.size())
                          : out.Append(piece.data.data() + window, piece.length);
      result.compressed += static_cast<int64_t>(deflating ? piece.deflated.size() : piece.length);
      workers.Release(next++);
      if (!ok) return unwritten();
    }
    result.method = deflating ? kDeflated : kStored;
    if (deflating && result.compressed >= entry.size) {
      // Several pieces that did not shrink: stored after all, read once more.
      (*storeOnly)[i] = true;
      if (!out.Rewind(dataStart)) return unwritten();
      FileOwner source(OpenFileHandle(entry.path, kOpenForRead, kShareReadWrite));
      std::vector<char> piece(kZipDeflatePiece);
      uint32_t crc = 0;
      for (int64_t at = 0; at < entry.size; at += kZipDeflatePiece) {
        size_t length = static_cast<size_t>(std::min<int64_t>(kZipDeflatePiece, entry.size - at));
        if (!source.IsOpen() || !ReadExactly(source.get(), at, piece.data(), length)) {
          *err += entry.path + ": cannot be read, or changed while it was read\n";
          return false;
        }
        crc = at == 0 ? Crc32Of(piece.data(), length) : Crc32Joined(crc, Crc32Of(piece.data(), length),
                                                                      static_cast<int64_t>(length));
        if (!out.Append(piece.data(), length)) return unwritten();
      }
      if (crc != result.crc) {
        *err += entry.path + ": changed while it was read\n";
        return false;
      }
      result.method = kStored;
      result.compressed = entry.size;
    }
    if (out.End() > kMostOffset) {
      *err += entry.path + ": the archive would pass 4 GiB, more than it can hold without zip64\n";
      return false;
    }
    if (!out.WriteAt(result.offset, LocalHeader(entry, result))) return unwritten();
  }
  const int64_t directory = out.End();
  std::string records;
  for (size_t i = 0; i < entries.size(); ++i) records += CentralRecord(entries[i], written[i]);
  std::string end;
  Put32(&end, 0x06054b50);
  Put16(&end, 0);
  Put16(&end, 0);
  Put16(&end, static_cast<uint32_t>(entries.size()));
  Put16(&end, static_cast<uint32_t>(entries.size()));
  Put32(&end, static_cast<uint32_t>(records.size()));
  Put32(&end, static_cast<uint32_t>(directory));
  Put16(&end, 0);
  if (directory + static_cast<int64_t>(records.size()) > kMostOffset) {
    *err += "the archive would pass 4 GiB, more than it can hold without zip64\n";
    return false;
  }
  if (!out.Append(records) || !out.Append(end) || !out.Flush()) return unwritten();
  *overlong = out.HighWater() > out.End();
  return true;
}

}  // namespace

bool WriteDeterministicZip(const std::vector<ZipSourceEntry>& entries, const std::string& archive, int threads,
                           std::string* err) {
  const std::string temporary = archive + ".tmp";
  std::vector<bool> storeOnly(entries.size(), false);
  bool overlong = true;
  // A second pass, knowing which entries are stored, leaves nothing past the
  // end; the file has no call that shortens it.
  for (int pass = 0; pass < 2 && overlong; ++pass) {
    DeleteOneFile(temporary);
    FileOwner file(OpenFileHandle(temporary, kCreateNew, kShareNone));
    if (!file.IsOpen()) {
      *err += temporary + ": cannot be created\n";
      return false;
    }
    if (!WriteArchiveOnce(file.get(), entries, &storeOnly, threads, &overlong, err)) {
      file.Close();
      DeleteOneFile(temporary);
      return false;
    }
  }
  if (FileExists(archive) && !DeleteOneFile(archive)) {
    DeleteOneFile(temporary);
    *err += archive + ": cannot be replaced\n";
    return false;
  }
  if (!MoveOneFile(temporary, archive)) {
    DeleteOneFile(temporary);
    *err += archive + ": cannot be written\n";
    return false;
  }
  return true;
}
