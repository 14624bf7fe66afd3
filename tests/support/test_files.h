// test_files.h: reading a whole file or planting one at a Windows-form path, for tests that look at what a run left on disk.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "files/file_helpers.h"
#include "platform/file_system.h"

// The file's contents, or missing when it cannot be read.
inline std::string ReadFileOr(const std::string& path, const std::string& missing) {
  std::string contents;
  return ReadWholeFile(path, &contents) ? contents : missing;
}

// Puts contents at path, making its folders and replacing what was there.
inline void PlantFile(const std::string& path, const std::string& contents) {
  EnsureFolder(DirectoryPart(path));
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen()) << path;
  ASSERT_TRUE(WriteFileAt(file.get(), 0, contents.data(), static_cast<int32_t>(contents.size())));
}

// Puts start at path, then makes the file length bytes long by writing its
// last byte: the gap is a hole the file system need not store, so a test can
// have a file far over a bound without writing it.
inline void PlantLongFile(const std::string& path, const std::string& start, int64_t length) {
  PlantFile(path, start);
  FileOwner file(OpenFileHandle(path, kOpenForWrite, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen()) << path;
  ASSERT_TRUE(WriteFileAt(file.get(), length - 1, "x", 1));
}
