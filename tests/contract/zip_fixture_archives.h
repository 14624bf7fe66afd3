// zip_fixture_archives.h: the build's test archives, copied into a test's folder on either platform.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_system.h"
#include "files/date_time.h"

// Copies the archive name from the fixture folder into folder and gives its
// path there. Read with the standard library: natively the fixture folder is a
// host path outside the test's world.
inline std::string FixtureArchive(const std::string& name, const std::string& folder) {
  std::ifstream in(std::string(DAROVAD_ZIP_FIXTURES) + "/" + name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << name;
  std::string path = folder + name;
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  EXPECT_TRUE(file.IsOpen() && WriteFileAt(file.get(), 0, bytes.data(), static_cast<int32_t>(bytes.size()))) << path;
  return path;
}

// Writes a small file with the given local last-write time.
inline void WriteFileWithText(const std::string& path, const std::string& text) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  EXPECT_TRUE(file.IsOpen() && WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size()))) << path;
}

inline DateTime LocalMoment(int year, int month, int day, int hour, int minute, int second) {
  return DateFromParts(year, month, day, nullptr) + TimeFromParts(hour, minute, second);
}
