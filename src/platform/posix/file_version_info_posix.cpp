// file_version_info_posix.cpp: POSIX implementation of file_version_info.h, reading the PE file itself.
#include "platform/file_version_info.h"

#include "platform/file_system.h"
#include "platform/posix/pe_version_posix.h"

// Lends PeFixedFileInfo a callback that reads exact byte ranges through ReadFileAt while the file
// is held open with sharing; a failed open gives an empty string.
std::string ReadFixedFileInfoBytes(const std::string& path) {
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  if (!file.IsOpen()) return std::string();
  FileHandle handle = file.get();
  return PeFixedFileInfo([handle](uint64_t offset, uint32_t count, std::string* bytes) {
    if (count > 0x7FFFFFFF || offset > 0x7FFFFFFFFFFFFFFFull) return false;
    bytes->assign(count, '\0');
    uint32_t done = 0;
    while (done < count) {
      int32_t got = ReadFileAt(handle, static_cast<int64_t>(offset + done), &(*bytes)[done],
                               static_cast<int32_t>(count - done));
      // Zero means the range runs past the end, and a partly filled range is a failure too.
      if (got <= 0) return false;
      done += static_cast<uint32_t>(got);
    }
    return true;
  });
}
