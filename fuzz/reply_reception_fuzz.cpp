// reply_reception_fuzz.cpp: arbitrary reply bytes in random pieces through the DataArrival handler; every write stays in the cache.
//
// Input: one options byte (request path, an existing cache copy, a cancel,
// a new request on the same connection after each completed reply, the
// server's close at the end), four bytes seeding the piece sizes, then the
// bytes the server sends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>
#include <string>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/file_times.h"
#include "platform/posix/posix_world.h"
#include "transfer/cache_path.h"
#include "files/date_time.h"
#include "transfer/http_date.h"
#include "transfer/receive_buffer.h"
#include "transfer/reply_reception.h"
#include "ui/progress_bar.h"

namespace {

const char kInstallFolder[] = "C:\\fuzz\\Apps";
const char kDecoy[] = "decoy";
// Paths inside the cache, and paths that would leave it for the decoys.
const char* const kPaths[] = {
    "/d/file.bin", "/file.bin", "//d//e/f.zip?x=1", "/", "/../up.bin", "/d/../../up.bin",
    "/../../up.bin", "/C:/up.bin", "C:\\up.bin", "/d/.../up.bin",
};
const char* const kDecoys[] = {"C:\\fuzz\\Apps\\up.bin", "C:\\fuzz\\up.bin", "C:\\up.bin"};

std::string InstallFolder() { return kInstallFolder; }

// The world lives in memory (the posix world's fuzzing mode): on the disk
// each input cost a few hundred system calls. The memory resolves names as
// the kernel does and records every path it changes outside the cache, so a
// write that climbed out of the cache shows up under its real place.
const char kWorldRoot[] = "/reception";
std::string cacheHostPath;
// The cache's folders for every request path, made once: each input starts
// with them and leaves only its reply file there, which goes at its end.
std::vector<std::string> cacheFolders;
// The time of the cache copy an input may start with, as seconds since 1970.
int64_t keptCopySeconds = 0;
// Where each request path's cache file lies in the memory, "" for a path
// that leaves the cache: mapped once, as every input would map the same ten
// again. The file is put and removed there directly, without the mapping and
// the checks of the Windows calls.
std::string cacheHostFiles[sizeof kPaths / sizeof kPaths[0]];

void PutFile(const std::string& path, const std::string& contents) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  if (!file.IsOpen() || !WriteFileAt(file.get(), 0, contents.data(), static_cast<int32_t>(contents.size()))) abort();
}

void Check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetWorldFilesInMemory(true);
  SetWorldRoot(kWorldRoot);
  SetInstallFolderSource(InstallFolder);
  EnsureFolder(kInstallFolder);
  cacheHostPath = HostPathOf(CacheRoot());
  for (const char* path : kPaths) EnsureCacheFolder(path);
  cacheFolders = WorldHostEntriesUnder(cacheHostPath);
  for (size_t i = 0; i < sizeof kPaths / sizeof kPaths[0]; ++i) {
    std::string file = UrlToCachePath(kPaths[i]);
    bool inCache = !file.empty() && file.compare(0, CacheRoot().size(), CacheRoot()) == 0 && file != CacheRoot();
    if (inCache) cacheHostFiles[i] = HostPathOf(file);
  }
  bool ok = false;
  DateTime keptCopyTime = ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
  keptCopySeconds = DateTimeSeconds(keptCopyTime) - DateTimeSeconds(DateFromParts(1970, 1, 1, &ok));
  // A copy put in the memory reads back through the Windows calls with that time.
  SystemTime written;
  if (!ok || !PutWorldHostFile(cacheHostFiles[0], "0123456789", keptCopySeconds) ||
      !ReadLastWriteUtc(UrlToCachePath(kPaths[0]), &written) || !SameSecond(SystemTimeToDateTime(written), keptCopyTime) ||
      !RemoveWorldHostTree(cacheHostFiles[0]))
    abort();
  for (const char* decoy : kDecoys) PutFile(decoy, kDecoy);
  TakeWorldHostChanges();
  IgnoreWorldHostChangesUnder(cacheHostPath);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  uint8_t options = data[0];
  // A small generator: seeding the Mersenne twister cost more than some inputs.
  std::minstd_rand pieces(static_cast<uint32_t>(data[1] | data[2] << 8 | data[3] << 16) ^ (uint32_t(data[4]) << 24));
  const char* reply = reinterpret_cast<const char*>(data) + 5;
  size_t replySize = size - 5;

  TransferState state;
  // The buffers keep their room from one input to the next, as a download's
  // state keeps it from one reply to the next.
  static std::string received, header;
  state.ReceiveBuffer.swap(received);
  state.ReplyHeader.swap(header);
  bool canceled = false;
  ProgressBar bar;
  state.SetupCanceled = &canceled;
  state.FileBar = &bar;
  size_t path = (options & 0x0F) % (sizeof kPaths / sizeof kPaths[0]);
  state.RequestPath = kPaths[path];

  bool inCache = !cacheHostFiles[path].empty();
  // An earlier download's copy, put in place in the memory directly: only
  // what the reply does with it is under test.
  if ((options & 0x10) && inCache) Check(PutWorldHostFile(cacheHostFiles[path], "0123456789", keptCopySeconds));

  int count = 0;
  // One buffer for every piece: a string per piece cost an allocation each.
  static std::string bytes;
  for (size_t at = 0; at < replySize;) {
    uint32_t draw = pieces();
    size_t piece = draw % 4 == 0 ? 1 + draw / 4 % 3 : 1 + draw / 4 % (draw % 4 == 1 ? 64 : 4096);
    bytes.assign(reply + at, std::min(piece, replySize - at));
    TakeReplyData(state, bytes);
    at += piece;
    if ((options & 0x20) && ++count == 3) canceled = true;

    Check(state.ReceiveStart <= state.ReceiveBuffer.size());
    Check(state.Body.WriteOffset >= 0 && state.Body.ChunkRemaining >= 0);
    Check(bar.Value() >= 0 && bar.Value() <= 100);
    Check(state.TimeOutTicks == 0);
    // What a reply holds in memory, while it is taken and after it ended,
    // stays within the header and size-line bound and the piece that just came.
    Check(ReceivedSize(state) <= 100 * 1024 + 3 + piece);
    if (state.CommandComplete && (options & 0x40)) {
      // The next request on the same connection, as after a same-server redirect.
      state.ReplyHeader.clear();
      state.CommandComplete = false;
      state.ReplyDropped = false;
      state.ReplyAbandoned = false;
      state.ExpectedLength = 0;
      ClearReceived(state);
    }
  }
  if (options & 0x80) CloseReplyFiles(state);  // the server's close
  CloseReplyFiles(state);
  Check(OpenWorldFileCount() == 0);

  // Nothing changed outside the cache: any change to a decoy is caught here
  // at once; their contents are read back now and then as well.
  Check(TakeWorldHostChanges().empty());
  // Gone before the next input, so that an input frees what it took.
  if (inCache) Check(RemoveWorldHostTree(cacheHostFiles[path]));
  ClearReceived(state);
  state.ReplyHeader.clear();
  received.swap(state.ReceiveBuffer);
  header.swap(state.ReplyHeader);
  static unsigned inputs = 0;
  if (++inputs % 64 == 0) {
    for (const char* decoy : kDecoys) {
      std::string contents;
      Check(ReadWholeFile(decoy, &contents) && contents == kDecoy);
    }
    // The reply went nowhere else in the cache either.
    Check(WorldHostEntriesUnder(cacheHostPath) == cacheFolders);
  }
  return 0;
}
