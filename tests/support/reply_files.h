// reply_files.h: feeding reply pieces to reception and reading or planting the cache file, for reception tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/test_files.h"
#include "transfer/cache_path.h"
#include "transfer/reply_reception.h"
#include "transfer/transfer_state.h"

// Hands each piece to reception as one DataArrival would.
inline void FeedReply(TransferState& state, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) TakeReplyData(state, piece);
}

// The file's contents, or missing when it cannot be read.
inline std::string ReadCacheFile(const std::string& path, const std::string& missing) {
  return ReadFileOr(path, missing);
}

// Puts contents at path, in the cache folder of requestPath, replacing what was there.
inline void PutCacheFile(const std::string& requestPath, const std::string& path, const std::string& contents) {
  EnsureCacheFolder(requestPath);
  DeleteOneFile(path);
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen());
  ASSERT_TRUE(WriteFileAt(file.get(), 0, contents.data(), static_cast<int32_t>(contents.size())));
}
