// file_system_win32.cpp: files and folders through Kernel32's ANSI calls.
#include "platform/file_system.h"

#include <windows.h>

uint32_t ReadPathAttributes(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? kInvalidAttributes : attributes;
}

bool WritePathAttributes(const std::string& path, uint32_t attributes) {
  const uint32_t settable = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;
  DWORD value = attributes & settable;
  return SetFileAttributesA(path.c_str(), value ? value : FILE_ATTRIBUTE_NORMAL) != 0;
}

bool MakeOneFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), 0) != 0; }

bool RemoveOneFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

bool CopyOneFile(const std::string& from, const std::string& to, bool failIfExists) {
  return CopyFileA(from.c_str(), to.c_str(), failIfExists) != 0;
}

// Without MOVEFILE_REPLACE_EXISTING an existing target makes it fail, as callers expect.
bool MoveOneFile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

bool DeleteOneFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

FileHandle OpenFileHandle(const std::string& path, FileOpenMode mode, FileShareMode share) {
  DWORD access = mode == kOpenForRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  if (mode == kOpenOrCreate) disposition = OPEN_ALWAYS;
  if (mode == kCreateTruncated) disposition = CREATE_ALWAYS;
  if (mode == kCreateNew) disposition = CREATE_NEW;
  DWORD shareMode = share == kShareNone ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE file = CreateFileA(path.c_str(), access, shareMode, 0, disposition, FILE_ATTRIBUTE_NORMAL, 0);
  // INVALID_HANDLE_VALUE is -1, the same as kNoFile.
  return reinterpret_cast<FileHandle>(file);
}

int32_t ReadFileAt(FileHandle file, int64_t offset, void* buffer, int32_t count) {
  if (file == kNoFile || offset < 0 || count < 0) return -1;
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(file), buffer, count, &got, &at)) {
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return static_cast<int32_t>(got);
}

// The file pointer rather than an OVERLAPPED offset: a write given an
// OVERLAPPED asks Wine's server whether a completion port waits for it, a
// round trip per write that a download makes hundreds of times.
bool WriteFileAt(FileHandle file, int64_t offset, const void* buffer, int32_t count) {
  if (file == kNoFile || offset < 0 || count < 0) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(file);
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (!SetFilePointerEx(handle, at, 0, FILE_BEGIN)) return false;
  DWORD put = 0;
  return WriteFile(handle, buffer, count, &put, 0) && put == static_cast<DWORD>(count);
}

int64_t FileLengthOf(FileHandle file) {
  LARGE_INTEGER size;
  if (file == kNoFile || !GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return -1;
  return size.QuadPart;
}

void CloseFileHandle(FileHandle file) {
  if (file != kNoFile) CloseHandle(reinterpret_cast<HANDLE>(file));
}

bool ReadFileStamp(const std::string& path, int64_t* size, int64_t* stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  *size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  *stamp = (static_cast<int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return true;
}
