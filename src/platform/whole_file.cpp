// whole_file.cpp: reading a whole file, built on the file seam for both platforms.
#include "platform/file_system.h"

bool ReadWholeFile(const std::string& path, std::string* contents) {
  FileOwner file(OpenFileHandle(path, kOpenForRead, kShareReadWrite));
  if (!file.IsOpen()) return false;
  int64_t length = FileLengthOf(file.get());
  if (length < 0 || length > 0x7fffffff) return false;
  contents->assign(static_cast<size_t>(length), '\0');
  int32_t got = length ? ReadFileAt(file.get(), 0, &(*contents)[0], static_cast<int32_t>(length)) : 0;
  if (got < 0) return false;
  contents->resize(static_cast<size_t>(got));
  return true;
}
