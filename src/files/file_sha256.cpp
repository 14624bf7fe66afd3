// file_sha256.cpp: reading a file in pieces, and its SHA-256.
#include "files/file_sha256.h"

#include <algorithm>
#include <vector>

#include "platform/file_system.h"

namespace {

// Large enough that a read costs little next to hashing it, small enough to stay in cache.
const int32_t kPiece = 1 << 20;

}  // namespace

bool ReadFilePieces(const std::string& path, int64_t most, const std::function<void(const char*, size_t)>& take,
                    int64_t* added) {
  *added = 0;
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  if (!file.IsOpen()) return false;
  std::vector<char> buffer(kPiece);
  while (most < 0 || *added < most) {
    int32_t want = most < 0 ? kPiece : static_cast<int32_t>(std::min<int64_t>(kPiece, most - *added));
    int32_t got = ReadFileAt(file.get(), *added, buffer.data(), want);
    if (got < 0) return false;
    if (got == 0) return most < 0;
    take(buffer.data(), static_cast<size_t>(got));
    *added += got;
  }
  return true;
}

bool FileSha256(const std::string& path, Sha256Digest* digest) {
  Sha256 hash;
  int64_t added = 0;
  bool read = ReadFilePieces(path, -1, [&](const char* data, size_t size) { hash.Add(data, size); }, &added);
  return hash.Finish(digest) && read;
}
