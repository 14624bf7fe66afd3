// install_outcome.h: what became of one file or one program in an install run, and why, in plain words.
#pragma once
#include <cstdint>
#include <string>

enum InstallOutcomeKind {
  kOutcomeDelivered,  // fetched (or found) whole and, unless only downloading, installed
  kOutcomeCurrent,    // a runtime file left out of the plan: the installed one is current
  kOutcomeSkipped,    // left alone on purpose: only downloading
  kOutcomeFailed,     // not delivered or not installed; why says what went wrong
};

// What kind of failure a failed outcome was, set where the run learns it, so
// that the final page can word it for a user; the log keeps the longer why.
enum InstallFailure {
  kFailureNone,
  kFailureNotFound,      // the server answered 404
  kFailureHttpStatus,    // another error status, in status
  kFailureUnreachable,   // no connection, no reply before the time-out, or a body cut short
  kFailureDamaged,       // not a zip archive, or an entry of it damaged
  kFailurePinMismatch,   // its bytes are not those its SHA-256 pin names
  kFailureInUse,         // a file of the installed release in use, or not replaceable
  kFailureCanceled,      // setup was canceled before or while it was installed
  kFailureNoRoom,        // not enough room on the disk
  kFailureOther,         // anything else: the log tells
};

struct InstallOutcome {
  std::string what;  // a file's URL, or a program's section
  InstallOutcomeKind kind = kOutcomeFailed;
  std::string why;   // "" when delivered
  std::string name;  // what a user knows it by: a program's display name, a file's name
  InstallFailure failure = kFailureNone;
  int32_t status = 0;  // the HTTP status of a kFailureHttpStatus
  bool runtimeFile = false;  // a runtime file, not a program's archive or a program
};

// A failed outcome of that kind; what and name are the noter's to fill.
inline InstallOutcome FailedOutcome(const std::string& why, InstallFailure failure, int32_t status = 0) {
  InstallOutcome outcome;
  outcome.why = why;
  outcome.failure = failure;
  outcome.status = status;
  return outcome;
}

inline InstallOutcome Outcome(InstallOutcomeKind kind, const std::string& why = std::string()) {
  InstallOutcome outcome;
  outcome.kind = kind;
  outcome.why = why;
  return outcome;
}

// A program whose archive failed fails for the same reason.
inline InstallOutcome ArchiveFailure(const InstallOutcome& archive) {
  return FailedOutcome("its archive: " + archive.why, archive.failure, archive.status);
}
