// zip_archive_io.cpp: the read, seek and tell calls minizip makes, on a platform file handle.
#include "installer/zip_archive_io.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/file_system.h"

namespace {

// minizip reads its headers a byte at a time and entry data in 16 KiB
// pieces; serving those from windows of the file turns some two hundred
// platform reads per entry (each a system call, under Wine a trip to its
// server) into a few. There are two, because the walk goes back and forth
// between the central directory and the entries' data, each read in order.
const int32_t kWindowSize = 256 * 1024;

struct Window {
  std::vector<char> bytes;  // the file's bytes from start on
  int64_t start = 0;
  int64_t length = 0;
  uint64_t used = 0;  // when it last served a read
};

struct ArchiveStream {
  FileHandle file = kNoFile;
  int64_t position = 0;
  int64_t length = 0;
  bool failed = false;
  Window windows[2];
  uint64_t reads = 0;
};

Window* WindowHolding(ArchiveStream* s, int64_t position) {
  for (Window& w : s->windows) {
    if (position >= w.start && position < w.start + w.length) return &w;
  }
  return nullptr;
}

// The window a read just ran off the end of, so that each sequence keeps its
// own; else the one that served a read longest ago.
Window& WindowToRefill(ArchiveStream* s) {
  for (Window& w : s->windows) {
    if (w.length > 0 && w.start + w.length == s->position) return w;
  }
  return s->windows[0].used <= s->windows[1].used ? s->windows[0] : s->windows[1];
}

voidpf OpenStream(voidpf, const void* filename, int mode) {
  if (filename == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  FileHandle file = OpenFileHandle(static_cast<const char*>(filename), kOpenForRead, kShareReadWrite);
  if (file == kNoFile) return nullptr;
  int64_t length = FileLengthOf(file);
  if (length < 0) {
    CloseFileHandle(file);
    return nullptr;
  }
  ArchiveStream* stream = new ArchiveStream;
  stream->file = file;
  stream->length = length;
  return stream;
}

uLong ReadStream(voidpf, voidpf stream, void* buffer, uLong size) {
  ArchiveStream* s = static_cast<ArchiveStream*>(stream);
  uLong done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < size) {
    uLong want = size - done;
    if (Window* w = WindowHolding(s, s->position)) {
      int64_t held = w->start + w->length - s->position;
      uLong n = held < static_cast<int64_t>(want) ? static_cast<uLong>(held) : want;
      std::memcpy(out + done, w->bytes.data() + (s->position - w->start), n);
      w->used = ++s->reads;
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
      Window& w = WindowToRefill(s);
      w.bytes.resize(kWindowSize);
      got = ReadFileAt(s->file, s->position, w.bytes.data(), kWindowSize);
      w.start = s->position;
      w.length = got > 0 ? got : 0;
      w.used = ++s->reads;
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

bool IsReadableZipArchive(const std::string& path) {
  unzFile archive = OpenZipArchive(path);
  if (archive == nullptr) return false;
  unzClose(archive);
  return true;
}
