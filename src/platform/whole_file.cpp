// whole_file.cpp: reading a whole file, within a bound, built on the file seam for both platforms.
#include "platform/file_system.h"

WholeFileRead ReadWholeFileUpTo(const std::string& path, int64_t most, std::string* contents) {
  contents->clear();
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  if (!file.IsOpen()) return kWholeFileUnreadable;
  const int64_t length = FileLengthOf(file.get());
  if (length < 0) return kWholeFileUnreadable;
  // One read takes at most 2 GiB - 1, and a 32-bit process could never hold more.
  if (length > most || length > 0x7fffffff) return kWholeFileTooLarge;
  contents->assign(static_cast<size_t>(length), '\0');
  const int32_t got = length ? ReadFileAt(file.get(), 0, &(*contents)[0], static_cast<int32_t>(length)) : 0;
  // Grown past the bound while read: the file is too large now, whatever was seen of it.
  const int64_t after = FileLengthOf(file.get());
  if (got < 0 || after < 0 || after > most) {
    contents->clear();
    return got < 0 || after < 0 ? kWholeFileUnreadable : kWholeFileTooLarge;
  }
  contents->resize(static_cast<size_t>(got));  // shorter when it shrank meanwhile
  return kWholeFileRead;
}

bool ReadWholeFile(const std::string& path, std::string* contents) {
  return ReadWholeFileUpTo(path, 0x7fffffff, contents) == kWholeFileRead;
}
