// install_outcome.h: what became of one file or one program in an install run, and why, in plain words.
#pragma once
#include <string>

enum InstallOutcomeKind {
  kOutcomeDelivered,  // fetched (or found) whole and, unless only downloading, installed
  kOutcomeCurrent,    // a runtime file left out of the plan: the installed one is current
  kOutcomeSkipped,    // left alone on purpose: only downloading
  kOutcomeFailed,     // not delivered or not installed; why says what went wrong
};

struct InstallOutcome {
  std::string what;  // a file's URL, or a program's section
  InstallOutcomeKind kind = kOutcomeFailed;
  std::string why;   // "" when delivered
};
