// cached_copy.cpp: a cached copy's length and time.
#include "transfer/cached_copy.h"

#include "platform/file_system.h"
#include "platform/file_times.h"

bool ReadCachedCopy(const std::string& file, int64_t* length, DateTime* time) {
  int64_t stamp = 0;
  SystemTime written = {};
  if (!ReadFileStamp(file, length, &stamp) || !ReadLastWriteUtcUnopened(file, &written)) return false;
  *time = SystemTimeToDateTime(written);
  return true;
}
