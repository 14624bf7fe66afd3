// pinned_body.cpp: the pinned file's body hash, kept in step with the cache file.
#include "transfer/pinned_body.h"

#include "files/file_sha256.h"

namespace {

// Made when first needed, then kept in the TransferState and reset for each new start.
BackgroundHash& BodyHash(TransferState& t) {
  if (!t.Pinned.Hash) t.Pinned.Hash.reset(new BackgroundHash);
  return *t.Pinned.Hash;
}

// Hash, file, length and broken mark change together; a length left over from before would no
// longer describe the emptied hash.
void Restart(TransferState& t, const std::string& file) {
  BodyHash(t).Reset();
  t.Pinned.File = file;
  t.Pinned.Length = 0;
  t.Pinned.Broken = false;
}

// An unreadable file gives -1, which equals no hashed length.
int64_t LengthOf(const std::string& file) {
  int64_t size = -1, stamp = 0;
  return ReadFileStamp(file, &size, &stamp) ? size : -1;
}

}  // namespace

bool IsPinned(const TransferState& t) { return t.Pinned.Pin.kind != kNotPinned; }

bool CachedCopyMatchesPin(TransferState& t, const std::string& file) {
  Restart(t, file);
  Sha256 whole;
  int64_t added = 0;
  BackgroundHash& body = BodyHash(t);
  // The body hash takes the bytes on its helper thread while this one hashes them too.
  auto take = [&](const char* data, size_t size) {
    body.Add(data, size);
    whole.Add(data, size);
  };
  t.Pinned.Broken = !ReadFilePieces(file, -1, take, &added);
  t.Pinned.Length = added;
  Sha256Digest digest;
  // Only the second hash is finished. The body hash stays open so that a 206 can add to it.
  return whole.Finish(&digest) && !t.Pinned.Broken && PinMatches(t.Pinned.Pin, digest);
}

void StartBodyHash(TransferState& t, const std::string& file) { Restart(t, file); }

void ResumeBodyHash(TransferState& t, const std::string& file, int64_t offset) {
  // After a check that read 1000 bytes, a 206 continuing at 1000 needs no second read.
  if (t.Pinned.Hash && !t.Pinned.Broken && t.Pinned.File == file && t.Pinned.Length == offset) return;
  Restart(t, file);
  int64_t added = 0;
  BackgroundHash& body = BodyHash(t);
  auto take = [&](const char* data, size_t size) { body.Add(data, size); };
  t.Pinned.Broken = !ReadFilePieces(file, offset, take, &added) || added != offset;
  t.Pinned.Length = added;
}

void HashWrittenBytes(TransferState& t, int64_t offset, const char* data, size_t size, bool written) {
  if (t.Pinned.Broken) return;
  // A failed write or a gap, such as offset 1200 after 1000 hashed bytes, spoils the hash until
  // the next Restart.
  if (!written || offset != t.Pinned.Length) {
    t.Pinned.Broken = true;
    return;
  }
  BodyHash(t).Add(data, size);
  t.Pinned.Length += static_cast<int64_t>(size);
}

bool BodyMatchesPin(TransferState& t, const std::string& file) {
  Sha256Digest digest;
  // Finished even when broken, so that the hash is emptied in every case.
  bool finished = BodyHash(t).Finish(&digest);
  // The length comparison catches bytes in the file that were never hashed, such as an older,
  // longer tail.
  bool whole = !t.Pinned.Broken && t.Pinned.File == file && LengthOf(file) == t.Pinned.Length;
  t.Pinned.File.clear();
  t.Pinned.Length = 0;
  return finished && whole && PinMatches(t.Pinned.Pin, digest);
}

bool FileMatchesPin(const FilePin& pin, const std::string& file) {
  // A damaged pin matches nothing, and the file is not read.
  if (pin.kind != kPinned) return false;
  Sha256Digest digest;
  return FileSha256(file, &digest) && PinMatches(pin, digest);
}
