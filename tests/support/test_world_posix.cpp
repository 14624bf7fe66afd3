// test_world_posix.cpp: the test process's own Windows-shaped world, in a temp folder.
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <string>
#include <unistd.h>

#include "files/file_helpers.h"
#include "platform/posix/posix_world.h"

namespace {

int counter = 0;

// Every test process gets a world of its own, removed when it ends.
struct ProcessWorld {
  std::string root;
  ProcessWorld() {
    char pattern[] = "/tmp/darovad-world-XXXXXX";
    root = mkdtemp(pattern) ? pattern : "/tmp/darovad-world";
    SetWorldRoot(root);
  }
  ~ProcessWorld() {
    std::string command = "rm -rf '" + root + "'";
    if (system(command.c_str()) != 0) {
    }
  }
};

void EnsureWorld() { static ProcessWorld world; }

// The world is in place before the first test, so that a test which reaches
// the platform before asking for a folder never falls back to ./world.
class WorldEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureWorld(); }
};
const ::testing::Environment* const worldEnvironment =
    ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

}  // namespace

std::string FreshTestFolder() {
  EnsureWorld();
  std::string folder = "C:\\tests\\" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "\\";
  EnsureFolder(folder);
  return folder;
}

std::string FreshTestKey() {
  EnsureWorld();
  return "HKEY_CURRENT_USER\\Software\\DARovadTest\\" + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + "\\";
}

bool PermissionsBypassed() { return false; }

long long PeakProcessMemory() {
  rusage usage = {};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}
