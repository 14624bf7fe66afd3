// file_system_win32.cpp: files and folders through Kernel32's ANSI calls.
#include "platform/file_system.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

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

// Kept by the system in the session manager's pending renames, which only an
// administrator may write; a folder there goes only when it is empty by then.
bool ScheduleDeleteAtRestart(const std::string& path) {
  return !path.empty() && MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

FileHandle OpenFileHandle(const std::string& path, FileOpenMode mode, FileShareMode share) {
  DWORD access = mode == kOpenForRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  if (mode == kOpenOrCreate) disposition = OPEN_ALWAYS;
  if (mode == kCreateTruncated) disposition = CREATE_ALWAYS;
  // Delete access lets the handle rename its file; only new files of one's
  // own get it, since it would shut out openers that do not share deletion.
  if (mode == kCreateNew) {
    disposition = CREATE_NEW;
    access |= DELETE;
  }
  DWORD shareMode = share == kShareNone ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE file = CreateFileA(path.c_str(), access, shareMode, 0, disposition, FILE_ATTRIBUTE_NORMAL, 0);
  // INVALID_HANDLE_VALUE is -1, the same as kNoFile.
  return reinterpret_cast<FileHandle>(file);
}

// The file pointer rather than an OVERLAPPED offset: a read or write given an
// OVERLAPPED asks Wine's server whether a completion port waits for it, a
// round trip per call that a download or an archive makes hundreds of times.
// A handle is used by one thread at a time, so its pointer is the caller's.
int32_t ReadFileAt(FileHandle file, int64_t offset, void* buffer, int32_t count) {
  if (file == kNoFile || offset < 0 || count < 0) return -1;
  HANDLE handle = reinterpret_cast<HANDLE>(file);
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (!SetFilePointerEx(handle, at, 0, FILE_BEGIN)) return -1;
  DWORD got = 0;
  // At the end a read of a file without an OVERLAPPED succeeds with nothing.
  if (!ReadFile(handle, buffer, count, &got, 0)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return static_cast<int32_t>(got);
}

bool WriteFileAt(FileHandle file, int64_t offset, const void* buffer, int32_t count) {
  if (file == kNoFile || offset < 0 || count < 0) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(file);
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (!SetFilePointerEx(handle, at, 0, FILE_BEGIN)) return false;
  DWORD put = 0;
  return WriteFile(handle, buffer, count, &put, 0) && put == static_cast<DWORD>(count);
}

bool FlushFileToDisk(FileHandle file) {
  return file != kNoFile && FlushFileBuffers(reinterpret_cast<HANDLE>(file)) != 0;
}

int64_t FileLengthOf(FileHandle file) {
  LARGE_INTEGER size;
  if (file == kNoFile || !GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return -1;
  return size.QuadPart;
}

namespace {

// Ntdll's rename through a handle, the one the by-name move makes after
// opening the file itself; looked up at run time, as Kernel32 offers no
// form of it on every version the program runs on.
struct NtName {
  USHORT Length;
  USHORT MaximumLength;
  PWSTR Buffer;
};
struct NtIoStatus {
  union {
    LONG Status;
    PVOID Pointer;
  };
  ULONG_PTR Information;
};
typedef BOOLEAN(NTAPI* DosPathToNtPathProc)(PCWSTR, NtName*, PWSTR*, PVOID);
typedef VOID(NTAPI* FreeNtNameProc)(NtName*);
typedef LONG(NTAPI* SetInformationFileProc)(HANDLE, NtIoStatus*, PVOID, ULONG, int);
const int kFileRenameInformation = 10;

template <typename Proc>
Proc NtdllProc(const char* name) {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(ntdll, name))) : nullptr;
}

// The path as the file calls' ANSI forms read it.
std::wstring WidePath(const std::string& path) {
  UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  int length = MultiByteToWideChar(codePage, 0, path.c_str(), -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  if (MultiByteToWideChar(codePage, 0, path.c_str(), -1, &wide[0], length) != length) return std::wstring();
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

}  // namespace

bool MoveOpenFile(FileHandle file, const std::string& to) {
  static const DosPathToNtPathProc toNtPath = NtdllProc<DosPathToNtPathProc>("RtlDosPathNameToNtPathName_U");
  static const FreeNtNameProc freeNtName = NtdllProc<FreeNtNameProc>("RtlFreeUnicodeString");
  static const SetInformationFileProc setInformation = NtdllProc<SetInformationFileProc>("NtSetInformationFile");
  if (file == kNoFile || !toNtPath || !freeNtName || !setInformation) return false;
  std::wstring wide = WidePath(to);
  NtName name = {};
  if (wide.empty() || !toNtPath(wide.c_str(), &name, nullptr, nullptr)) return false;
  // FILE_RENAME_INFORMATION, the name running on past the record's end.
  struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
  };
  const size_t size = offsetof(RenameInformation, fileName) + name.Length + sizeof(WCHAR);
  std::vector<ULONG_PTR> block((size + sizeof(ULONG_PTR) - 1) / sizeof(ULONG_PTR), 0);
  RenameInformation* rename = reinterpret_cast<RenameInformation*>(block.data());
  rename->replaceIfExists = FALSE;
  rename->rootDirectory = nullptr;
  rename->fileNameLength = name.Length;
  memcpy(rename->fileName, name.Buffer, name.Length);
  freeNtName(&name);
  NtIoStatus status = {};
  return setInformation(reinterpret_cast<HANDLE>(file), &status, rename, static_cast<ULONG>(size),
                        kFileRenameInformation) >= 0;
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
