// posix_shell.h: what the shell of native builds was asked to open, for tests to read.
#pragma once
#include <string>
#include <vector>

// One target handed on by ShellOpen, or a path by ShellOpenTextFile, with the name of its owner form ("" none).
struct ShellOpening {
  std::string owner;
  std::string target;
};
// In order; refused targets are not recorded. Forgotten by ResetPosixHost.
std::vector<ShellOpening> ShellOpenings();
void ForgetShellOpenings();
