// zip_archive_io.cpp: the read, seek and tell calls minizip makes, on a platform file handle.
#include "installer/zip_archive_io.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/file_system.h"

namespace {

// minizip reads its headers a byte at a time and entry data in 16 KiB
// pieces; serving those from one window of the file turns some two hundred
// platform reads per entry (each a system call, under Wine a trip to its
// server) into a few.
const int32_t kWindowSize = 256 * 1024;

struct ArchiveStream {
  FileHandle file;
  int64_t position;
  int64_t length;
  bool failed;
  std::vector<char> window;  // the file's bytes from windowStart on
  int64_t windowStart;
  int64_t windowLength;
};

voidpf OpenStream(voidpf, const void* filename, int mode) {
  if (filename == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  FileHandle file = OpenFileHandle(static_cast<const char*>(filename), kOpenForRead, kShareReadWrite);
  if (file == kNoFile) return nullptr;
  int64_t length = FileLengthOf(file);
  if (length < 0) {
    CloseFileHandle(file);
    return nullptr;
  }
  return new ArchiveStream{file, 0, length, false, {}, 0, 0};
}

uLong ReadStream(voidpf, voidpf stream, void* buffer, uLong size) {
  ArchiveStream* s = static_cast<ArchiveStream*>(stream);
  uLong done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < size) {
    uLong want = size - done;
    if (s->position >= s->windowStart && s->position < s->windowStart + s->windowLength) {
      int64_t held = s->windowStart + s->windowLength - s->position;
      uLong n = held < static_cast<int64_t>(want) ? static_cast<uLong>(held) : want;
      std::memcpy(out + done, s->window.data() + (s->position - s->windowStart), n);
      s->position += n;
      done += n;
      continue;
    }
    int32_t got;
    if (want >= static_cast<uLong>(kWindowSize)) {
      // Large reads go straight into the caller's buffer.
      if (want > 0x40000000u) want = 0x40000000u;
      got = ReadFileAt(s->file, s->position, out + done, static_cast<int32_t>(want));
      if (got > 0) {
        s->position += got;
        done += static_cast<uLong>(got);
      }
    } else {
      s->window.resize(kWindowSize);
      got = ReadFileAt(s->file, s->position, s->window.data(), kWindowSize);
      s->windowStart = s->position;
      s->windowLength = got > 0 ? got : 0;
    }
    if (got < 0) s->failed = true;
    if (got <= 0) break;
  }
  return done;
}

uLong WriteStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellStream(voidpf, voidpf stream) { return static_cast<ZPOS64_T>(static_cast<ArchiveStream*>(stream)->position); }

long SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  ArchiveStream* s = static_cast<ArchiveStream*>(stream);
  if (offset > static_cast<ZPOS64_T>(INT64_MAX / 2)) return -1;
  int64_t distance = static_cast<int64_t>(offset);
  int64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->length; break;
    default: return -1;
  }
  s->position = base + distance;
  return 0;
}

int CloseStream(voidpf, voidpf stream) {
  ArchiveStream* s = static_cast<ArchiveStream*>(stream);
  CloseFileHandle(s->file);
  delete s;
  return 0;
}

int StreamError(voidpf, voidpf stream) { return static_cast<ArchiveStream*>(stream)->failed ? 1 : 0; }

}  // namespace

unzFile OpenZipArchive(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
  zlib_filefunc64_def calls{};
  calls.zopen64_file = OpenStream;
  calls.zread_file = ReadStream;
  calls.zwrite_file = WriteStream;
  calls.ztell64_file = TellStream;
  calls.zseek64_file = SeekStream;
  calls.zclose_file = CloseStream;
  calls.zerror_file = StreamError;
  calls.opaque = nullptr;
  return unzOpen2_64(path.c_str(), &calls);
}
