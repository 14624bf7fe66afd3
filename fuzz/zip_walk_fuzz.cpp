// zip_walk_fuzz.cpp: mutated real archives extracted by both installers into a folder; every write stays inside it.
//
// Input: one options byte, then the archive's bytes (the seeds are the zip
// tool's archives of tests/fixtures/zip behind each options byte).
//   bits 0-1  0: a program archive; 1: the same with its Start-menu shortcut;
//             2: a runtime archive written whole; 3: only its first entry
//   bit 2     older files already stand at the names the seeds use
//   bit 3     ... read-only
//   bit 4     ... and one of them held open, so that it cannot be replaced
//   bit 5     the runtime specification's no-prompt field
//   bit 6     the destination folder exists before the walk
//   bit 7     the program's executable named explicitly (in a sub-folder)
// Every box is answered as the user who closes it would. The world's files
// live in memory, resolved as the kernel resolves them, and every path the
// walk changes is checked to lie in the destination (or, for the shortcut, in
// the program group); nothing else may change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "installer/program_archive.h"
#include "installer/runtime_install.h"
#include "platform/file_system.h"
#include "platform/posix/posix_toolkit.h"
#include "platform/posix/posix_world.h"
#include "platform/setup_toolkit.h"
#include "transfer/cache_path.h"
#include "files/file_modified_time.h"
#include "transfer/http_date.h"

namespace {

const char kArchive[] = "C:\\fuzz\\game.zip";
const char kDestination[] = "C:\\fuzz\\dest\\";
const char kGroup[] = "Fuzz Group";
// Names the seeds' archives hold, for the older files that may stand there.
const char* const kOldFiles[] = {"readme.txt", "bin\\game.exe", "comp.dll", "Same.txt", "a\\one.txt", "data\\level.txt"};

std::string destinationHost;
std::string groupHost;

std::string InstallFolder() { return kDestination; }

bool Below(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

void PutFile(const std::string& path, const char* data, size_t size) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  if (!file.IsOpen() || !WriteFileAt(file.get(), 0, data, static_cast<int32_t>(size))) abort();
}

void Check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetWorldFilesInMemory(true);
  SetWorldRoot("/zipwalk");
  SetInstallFolderSource(InstallFolder);
  SetupSettings.StartMenuGroup = kGroup;
  EnsureFolder("C:\\fuzz\\");
  // The group's folders once, so that only the shortcut itself is new later.
  fCreateShellFolder(kGroup);
  destinationHost = HostPathOf(kDestination);
  groupHost = HostPathOf(StartMenuProgramsFolder() + kGroup);
  RemoveWorldHostTree(groupHost);
  TakeWorldHostChanges();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t options = data[0];
  const int mode = options & 3;
  PutFile(kArchive, reinterpret_cast<const char*>(data) + 1, size - 1);

  if (options & 0x44) EnsureFolder(kDestination);
  FileHandle held = kNoFile;
  if (options & 0x04) {
    for (const char* name : kOldFiles) {
      std::string path = std::string(kDestination) + name;
      EnsureFolder(DirectoryPart(path));
      PutFile(path, "old", 3);
      SetFileModifiedTime(path, ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"));
      if (options & 0x08) WritePathAttributes(path, kAttrReadOnly);
    }
    if (options & 0x10) {
      const char* name = mode >= 2 ? "comp.dll" : "readme.txt";
      held = OpenFileHandle(std::string(kDestination) + name, kOpenForRead, kShareNone);
    }
  }
  SetWorldFileTrusted(std::string(kDestination) + "comp.dll", true);
  TakeWorldHostChanges();

  const std::string noPrompt = options & 0x20 ? "yes" : "no";
  switch (mode) {
    case 0:
    case 1:
      InstallProgramArchive(kArchive, kDestination, mode == 1 ? "Game" : "", options & 0x80 ? "bin\\game.exe" : "",
                            mode == 1);
      break;
    case 2:
      InstallRuntimeFile(kArchive, std::string(kDestination) + "|yes", "");
      break;
    default:
      InstallRuntimeFile(kArchive,
                         std::string(kDestination) + "|yes|no|" + noPrompt + "|Wed, 05 May 2004 07:08:10 GMT|12|1.2.3.4",
                         "");
      break;
  }

  // The archive and every file the walk wrote are closed again.
  Check(OpenWorldFileCount() == (held == kNoFile ? 0 : 1));
  for (const std::string& changed : TakeWorldHostChanges())
    Check(Below(changed, destinationHost) || (mode == 1 && Below(changed, groupHost)));

  // Nothing of this input is left for the next.
  CloseFileHandle(held);
  RemoveWorldHostTree(destinationHost);
  RemoveWorldHostTree(groupHost);
  TakeWorldHostChanges();
  ResetPosixHost();
  ResetPosixToolkit();
  return 0;
}
