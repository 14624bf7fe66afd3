// file_times_win32.cpp: Windows implementation of file_times.h through Kernel32.
#include "platform/file_times.h"

#include <windows.h>

namespace {

// The fields are copied one by one, so neither struct depends on the other's layout. The day of
// the week is carried along, but SystemTimeToFileTime ignores it and works from the date alone.
SYSTEMTIME ToWindows(const SystemTime& t) {
  SYSTEMTIME s;
  s.wYear = t.year;
  s.wMonth = t.month;
  s.wDayOfWeek = t.dayOfWeek;
  s.wDay = t.day;
  s.wHour = t.hour;
  s.wMinute = t.minute;
  s.wSecond = t.second;
  s.wMilliseconds = t.milliseconds;
  return s;
}

SystemTime FromWindows(const SYSTEMTIME& s) {
  SystemTime t;
  t.year = s.wYear;
  t.month = s.wMonth;
  t.dayOfWeek = s.wDayOfWeek;
  t.day = s.wDay;
  t.hour = s.wHour;
  t.minute = s.wMinute;
  t.second = s.wSecond;
  t.milliseconds = s.wMilliseconds;
  return t;
}

// Closes the file on every path.
class HandleOwner {
 public:
  // Takes over the handle, including the INVALID_HANDLE_VALUE of a failed open, which callers test
  // with IsOpen and the destructor skips.
  explicit HandleOwner(HANDLE handle) : handle_(handle) {}
  ~HandleOwner() {
    if (IsOpen()) CloseHandle(handle_);
  }
  // Two owners of one handle would close it twice, so copying is ruled out.
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// No sharing: the time is read or set only while nobody else has the file open.
HANDLE OpenExclusive(const std::string& path, DWORD access) {
  // OPEN_EXISTING makes a missing path fail instead of creating an empty file.
  return CreateFileA(path.c_str(), access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

// *utc is written only on success; a failed open or conversion leaves it untouched.
bool ReadLastWriteUtc(const std::string& path, SystemTime* utc) {
  HandleOwner file(OpenExclusive(path, GENERIC_READ));
  if (!file.IsOpen()) return false;
  FILETIME lastWrite;
  SYSTEMTIME parts;
  if (!GetFileTime(file.get(), nullptr, nullptr, &lastWrite) || !FileTimeToSystemTime(&lastWrite, &parts))
    return false;
  *utc = FromWindows(parts);
  return true;
}

// Asks for the attributes by path, so the exclusive open of ReadLastWriteUtc is not needed.
// Folders are refused, and *utc changes only on success.
bool ReadLastWriteUtcUnopened(const std::string& path, SystemTime* utc) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  SYSTEMTIME parts;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !FileTimeToSystemTime(&data.ftLastWriteTime, &parts))
    return false;
  *utc = FromWindows(parts);
  return true;
}

bool WriteLastWriteUtc(const std::string& path, const SystemTime& utc) {
  HandleOwner file(OpenExclusive(path, GENERIC_WRITE));
  if (!file.IsOpen()) return false;
  // The cast only lends the handle; file still owns it and closes it after the call returns.
  return WriteLastWriteUtcOf(reinterpret_cast<FileHandle>(file.get()), utc);
}

// Needs a handle opened with write access and leaves it open for the caller. Parts that form no
// real date, such as month 13, fail in SystemTimeToFileTime before the file is touched.
bool WriteLastWriteUtcOf(FileHandle file, const SystemTime& utc) {
  if (file == kNoFile) return false;
  SYSTEMTIME parts = ToWindows(utc);
  FILETIME lastWrite;
  if (!SystemTimeToFileTime(&parts, &lastWrite)) return false;
  // A zero file time leaves the creation and last-access times as they were.
  FILETIME unchanged = {0, 0};
  return SetFileTime(reinterpret_cast<HANDLE>(file), &unchanged, &unchanged, &lastWrite) != FALSE;
}

// Converts through file times, as the zone shift works on those. LocalFileTimeToFileTime applies
// the offset in force now, not the one of the given date; UtcToLocal does the same, so the two
// agree while the offset stays the same.
bool LocalToUtc(const SystemTime& local, SystemTime* utc) {
  SYSTEMTIME parts = ToWindows(local), converted;
  FILETIME localTime, utcTime;
  if (!SystemTimeToFileTime(&parts, &localTime) || !LocalFileTimeToFileTime(&localTime, &utcTime) ||
      !FileTimeToSystemTime(&utcTime, &converted))
    return false;
  *utc = FromWindows(converted);
  return true;
}

bool UtcToLocal(const SystemTime& utc, SystemTime* local) {
  SYSTEMTIME parts = ToWindows(utc), converted;
  FILETIME utcTime, localTime;
  if (!SystemTimeToFileTime(&parts, &utcTime) || !FileTimeToLocalFileTime(&utcTime, &localTime) ||
      !FileTimeToSystemTime(&localTime, &converted))
    return false;
  *local = FromWindows(converted);
  return true;
}

SystemTime UtcNow() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  // Filled by position, so these values must follow the order in which SystemTime declares its
  // members.
  return SystemTime{now.wYear, now.wMonth, now.wDayOfWeek, now.wDay, now.wHour, now.wMinute, now.wSecond,
                    now.wMilliseconds};
}
