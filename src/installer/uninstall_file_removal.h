// uninstall_file_removal.h: deleting one file an install wrote, asking about a file in use.
#pragma once
#include <string>

enum FileRemoval {
  kFileRemoved,    // gone now (or was already)
  kFileScheduled,  // in use; it goes at the next restart
  kFileCanceled,   // in use, and the user chose to stop
  kFileStays,      // in use, and it could not even be scheduled
};

// Deletes the file, read-only or not. While it exists and cannot be deleted
// (in use), a Retry/Cancel box asks; Cancel stops an attended run, and in an
// unattended one has the file deleted at the next restart.
FileRemoval RemoveInstalledFile(const std::string& path, bool unattended);
