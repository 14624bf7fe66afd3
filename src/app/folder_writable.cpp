// folder_writable.cpp: the probe that decides whether a folder takes new files.
#include "app/folder_writable.h"

#include "app/unique_file_name.h"
#include "platform/file_system.h"

bool IsFolderWritable(const std::string& folder) {
  // A lone backslash would probe the current drive's root instead.
  if (folder.empty()) return false;
  std::string withSlash = folder.back() == '\\' ? folder : folder + "\\";
  std::string probe = UniqueFileName(withSlash + "DARovad", ".tmp");
  FileHandle file = OpenFileHandle(probe, kCreateTruncated, kShareNone);
  if (file == kNoFile) return false;
  CloseFileHandle(file);
  return DeleteOneFile(probe);
}
