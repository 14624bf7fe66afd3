// file_modified_time.cpp: reads and sets last-write times of files as date-time values.
#include "files/file_modified_time.h"

#include "files/file_helpers.h"
#include "platform/file_times.h"

DateTime GetFileModifiedTime(const std::string& path) {
  SystemTime utc;
  // The tests run in order and stop at the first failure, so utc is used only once it has been
  // filled. A folder also gives 0, because FileExists rejects directories.
  if (!FileExists(path) || !ReadLastWriteUtc(path, &utc)) return 0;
  return SystemTimeToDateTime(utc);
}

void SetFileModifiedTime(const std::string& path, DateTime value) {
  SystemTime utc;
  if (!FileExists(path) || !DateTimeToSystemTime(value, &utc)) return;
  WriteLastWriteUtc(path, utc);
}

void SetFileModifiedTimeLocal(const std::string& path, DateTime value) {
  SystemTime local, utc;
  // Both conversions come before the write, so a value out of range or a failed conversion leaves
  // the file's time as it was.
  if (!FileExists(path) || !DateTimeToSystemTime(value, &local) || !LocalToUtc(local, &utc)) return;
  WriteLastWriteUtc(path, utc);
}

DateTime GetFileModifiedTimeLocal(const std::string& path) {
  SystemTime utc, local;
  if (!FileExists(path) || !ReadLastWriteUtc(path, &utc) || !UtcToLocal(utc, &local)) return 0;
  return SystemTimeToDateTime(local);
}
