// file_times.h: last-write times of files, and the UTC and local time conversions.
#pragma once
#include <cstdint>
#include <string>

#include "platform/file_system.h"

// A calendar time to the millisecond, in the layout of the platform's SYSTEMTIME.
struct SystemTime {
  uint16_t year;
  uint16_t month;      // 1..12
  uint16_t dayOfWeek;  // 0 = Sunday
  uint16_t day;        // 1..31
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};

// The file's last-write time in UTC. The file is opened for reading without
// sharing, so this fails while the file is open elsewhere. False on failure.
bool ReadLastWriteUtc(const std::string& path, SystemTime* utc);
// The same without opening the file, so it also answers while the file is
// open elsewhere, and costs one lookup. False for a folder or a missing path.
bool ReadLastWriteUtcUnopened(const std::string& path, SystemTime* utc);
// Sets the file's last-write time, taking the value as UTC; creation and
// last-access times stay as they were. The file is opened for writing
// without sharing. False on failure (the caller may ignore it).
bool WriteLastWriteUtc(const std::string& path, const SystemTime& utc);
// The same through a handle opened for writing, with no further open: a file
// still being made can be dated before it is closed (writes made after this
// may move the time again). False on failure.
bool WriteLastWriteUtcOf(FileHandle file, const SystemTime& utc);

// The time now, in UTC.
SystemTime UtcNow();

// Conversions with the machine's current time-zone bias, as the platform's
// file-time calls make them. False when the time cannot be converted.
bool LocalToUtc(const SystemTime& local, SystemTime* utc);
bool UtcToLocal(const SystemTime& utc, SystemTime* local);
