// reply_reception_fuzz.cpp: arbitrary reply bytes in random pieces through the DataArrival handler; every write stays in the cache.
//
// Input: one options byte (request path, an existing cache copy, a cancel,
// a new request on the same connection after each completed reply, the
// server's close at the end), four bytes seeding the piece sizes, then the
// bytes the server sends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "installer/file_helpers.h"
#include "platform/file_system.h"
#include "platform/posix/posix_world.h"
#include "transfer/cache_path.h"
#include "transfer/file_modified_time.h"
#include "transfer/http_date.h"
#include "transfer/receive_buffer.h"
#include "transfer/reply_reception.h"
#include "ui/progress_bar.h"

namespace fs = std::filesystem;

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

fs::path worldRoot;
std::set<std::string> filesBefore;

void RemoveWorld() {
  std::error_code ignored;
  fs::remove_all(worldRoot, ignored);
}

std::string CacheHostPath() { return HostPathOf(CacheRoot()); }

// Every file and folder of the world that does not lie in the cache.
std::set<std::string> FilesOutsideCache() {
  std::set<std::string> found;
  std::string cache = fs::path(CacheHostPath()).lexically_normal().string();
  while (!cache.empty() && cache.back() == '/') cache.pop_back();
  std::error_code error;
  for (fs::recursive_directory_iterator it(worldRoot, error), end; !error && it != end; it.increment(error)) {
    std::string path = it->path().lexically_normal().string();
    bool inCache = path.compare(0, cache.size(), cache) == 0 && (path.size() == cache.size() || path[cache.size()] == '/');
    if (!inCache) found.insert(path);
  }
  return found;
}

void PutFile(const std::string& path, const std::string& contents) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  if (!file.IsOpen() || !WriteFileAt(file.get(), 0, contents.data(), static_cast<int32_t>(contents.size()))) abort();
}

void Check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::random_device random;
  worldRoot = fs::temp_directory_path() / ("darovad-reception-fuzz-" + std::to_string(random()));
  fs::create_directories(worldRoot);
  std::atexit(RemoveWorld);
  SetWorldRoot(worldRoot.string());
  SetInstallFolderSource(InstallFolder);
  EnsureFolder(kInstallFolder);
  for (const char* decoy : kDecoys) PutFile(decoy, kDecoy);
  filesBefore = FilesOutsideCache();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  uint8_t options = data[0];
  std::mt19937 pieces(static_cast<uint32_t>(data[1] | data[2] << 8 | data[3] << 16) ^ (uint32_t(data[4]) << 24));
  std::string reply(reinterpret_cast<const char*>(data) + 5, size - 5);

  std::error_code ignored;
  fs::remove_all(CacheHostPath(), ignored);
  TransferState state;
  bool canceled = false;
  ProgressBar bar;
  state.SetupCanceled = &canceled;
  state.FileBar = &bar;
  state.RequestPath = kPaths[(options & 0x0F) % (sizeof kPaths / sizeof kPaths[0])];

  std::string cacheFile = UrlToCachePath(state.RequestPath);
  if ((options & 0x10) && !cacheFile.empty() && cacheFile.compare(0, CacheRoot().size(), CacheRoot()) == 0 &&
      cacheFile != CacheRoot()) {
    EnsureCacheFolder(state.RequestPath);
    PutFile(cacheFile, "0123456789");
    SetFileModifiedTime(cacheFile, ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"));
  }

  int count = 0;
  for (size_t at = 0; at < reply.size();) {
    uint32_t draw = pieces();
    size_t piece = draw % 4 == 0 ? 1 + draw / 4 % 3 : 1 + draw / 4 % (draw % 4 == 1 ? 64 : 4096);
    TakeReplyData(state, reply.substr(at, piece));
    at += piece;
    if ((options & 0x20) && ++count == 3) canceled = true;

    Check(state.ReceiveStart <= state.ReceiveBuffer.size());
    Check(state.Body.WriteOffset >= 0 && state.Body.ChunkRemaining >= 0);
    Check(bar.Value() >= 0 && bar.Value() <= 100);
    Check(state.TimeOutTicks == 0);
    if (state.CommandComplete && (options & 0x40)) {
      // The next request on the same connection, as after a same-server redirect.
      state.ReplyHeader.clear();
      state.CommandComplete = false;
      state.ReplyDropped = false;
      state.ExpectedLength = 0;
      ClearReceived(state);
    }
  }
  if (options & 0x80) CloseReplyFiles(state);  // the server's close
  CloseReplyFiles(state);

  for (const char* decoy : kDecoys) {
    std::string contents;
    Check(ReadWholeFile(decoy, &contents) && contents == kDecoy);
  }
  Check(FilesOutsideCache() == filesBefore);
  return 0;
}
