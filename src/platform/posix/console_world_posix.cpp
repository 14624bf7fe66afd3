// console_world_posix.cpp: the native console program's world: a private root whose drive Z: is the host's "/".
#include "platform/console_world.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/host_files_posix.h"
#include "platform/posix/posix_world.h"

namespace {

std::string consoleRoot;

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

bool EnterConsoleWorld() {
  const char* temp = getenv("TMPDIR");
  std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/darovad-publish-XXXXXX";
  if (!mkdtemp(&pattern[0])) return false;
  consoleRoot = pattern;
  // Z: is the host's root, as Wine maps it: the link is followed, never
  // removed through (LeaveConsoleWorld unlinks it first).
  if (symlink("/", (consoleRoot + "/Z").c_str()) != 0) {
    LeaveConsoleWorld();
    return false;
  }
  SetWorldRoot(consoleRoot);
  // Local times (an archive entry's date) follow the host's zone now, as
  // Windows converts file times with the bias in force today, as Wine does.
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) SetWorldTimeZoneBias(static_cast<int>(-local.tm_gmtoff / 60));
  return true;
}

void LeaveConsoleWorld() {
  if (consoleRoot.empty()) return;
  unlink((consoleRoot + "/Z").c_str());
  // FTW_PHYS: links are removed, never followed.
  nftw(consoleRoot.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  consoleRoot.clear();
}

std::string ConsolePathOfArgument(const std::string& argument) {
  std::string host = argument;
  if (host.empty() || host[0] != '/') {
    char here[4096];
    if (!getcwd(here, sizeof here)) return std::string();
    host = std::string(here) + (host.empty() ? "" : "/" + host);
  }
  std::string path = "Z:";
  for (char c : host) path += c == '/' ? '\\' : c;
  if (path.size() == 2) path += '\\';
  return path;
}

bool CreatePrivateFile(const std::string& path, const std::string& bytes) {
  std::string host = HostPathOf(path);
  if (host.empty()) return false;
  int fd = HostOpen(host, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode asked for may be narrowed by the umask, never widened; say it once more.
  bool ok = HostChmod(host, 0600) == 0 && HostPwrite(fd, bytes.data(), bytes.size(), 0) ==
                                               static_cast<ssize_t>(bytes.size());
  HostClose(fd);
  if (!ok) HostUnlink(host);
  return ok;
}
