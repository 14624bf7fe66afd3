// shell_open_posix.cpp: POSIX implementation of shell_open.h: targets and text files are recorded, nothing is started.
#include "host/shell_open.h"

#include "host/posix/posix_shell.h"
#include "ui/form.h"

namespace {

std::vector<ShellOpening>& Openings() {
  static std::vector<ShellOpening> openings;
  return openings;
}

}  // namespace

bool ShellOpen(const Form* owner, const std::string& target) {
  if (!IsShellOpenTarget(target)) return false;
  Openings().push_back({owner != nullptr ? owner->name : std::string(), target});
  return true;
}

std::vector<ShellOpening> ShellOpenings() { return Openings(); }

void ForgetShellOpenings() { Openings().clear(); }

bool ShellOpenTextFile(const Form* owner, const std::string& path) {
  if (!IsShellOpenTextFile(path)) return false;
  Openings().push_back({owner != nullptr ? owner->name : std::string(), path});
  return true;
}
