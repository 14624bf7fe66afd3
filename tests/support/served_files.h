// served_files.h: comparing what DownloadFile left in the cache with what the test servers served, and picking a path's lines out of their access log.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "files/date_time.h"
#include "files/file_modified_time.h"
#include "transfer/http_date.h"

// The time tools/test-servers gives every served file.
inline const char* const kServedTime = "Sun, 06 Nov 1994 08:49:37 GMT";

// Big files are compared by length and FNV-1a, so a failure prints two numbers.
inline uint64_t Fingerprint(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

#define EXPECT_SAME_BYTES(expected, actual)                                    \
  do {                                                                         \
    const std::string expectedBytes = (expected), actualBytes = (actual);      \
    EXPECT_EQ(expectedBytes.size(), actualBytes.size());                       \
    EXPECT_EQ(Fingerprint(expectedBytes), Fingerprint(actualBytes));           \
  } while (0)

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The access-log lines that name the path in their request line.
inline std::string LogLinesFor(const std::string& log, const std::string& path) {
  std::string lines;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    if (line.find(" " + path + " HTTP/") != std::string::npos) lines += line + "\n";
    start = end + 1;
  }
  return lines;
}

// The cache copy of a server path ("/files/page.txt") under an install folder ending with "\".
inline std::string CacheCopyOf(const std::string& installFolder, const std::string& serverPath) {
  std::string relative = serverPath.substr(serverPath.empty() ? 0 : 1);
  for (char& c : relative)
    if (c == '/') c = '\\';
  return installFolder + "download\\" + relative;
}

// The file's last-write time is the HTTP date's, to the second.
inline bool StampedWith(const std::string& path, const char* httpDate) {
  return SameSecond(ParseHttpDate(httpDate), GetFileModifiedTime(path));
}
