// not_installed_lines.h: the final page's list of what a run did not install, each with its reason in plain words.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wizard/install_outcome.h"

class InstallRun;

// The most lines the list shows of its own; one more says how many it left out.
const size_t kMostNotInstalledLines = 10;

// The failure as a user reads it: "not found on the server (404)".
std::string FailureWords(InstallFailure failure, int32_t status);

// "Text Editor: not found on the server (404)", one line for each program that
// failed, then each runtime file, in the order the run met them; past most
// lines (at least one) the rest is "and N more". None for a run whose every
// outcome is delivered, current or skipped.
std::vector<std::string> NotInstalledLines(const InstallRun& run, size_t most = kMostNotInstalledLines);
