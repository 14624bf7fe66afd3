// uninstall_program.h: removing one installed program by its record, and setup's own files after the last one.
//
// A record is outside input: nothing is removed outside the install folder,
// the program's folder and the runtime destinations that the catalogue copy
// in the install folder names, nor any key or value the catalogue does not
// name for the program; such items are kept and reported.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct UninstallChoices {
  // No person answers: a file in use is retried a few times, then scheduled
  // for removal at the next restart instead of canceling.
  bool unattended = false;
  // Called after each step, for a bar; may be empty.
  std::function<void(int32_t done, int32_t total)> progress;
  // Asked before each file, the shortcut and each runtime file, never inside
  // one; true stops the removal there as a cancel. May be empty.
  std::function<bool()> canceled;
};

struct UninstallOutcome {
  bool canceled = false;                // the user canceled, at a file in use or between steps
  std::vector<std::string> kept;        // one line each: what stayed, and why
  std::vector<std::string> scheduled;   // paths that go at the next restart
  std::vector<std::string> scheduledFolders;  // folders that go at that restart after them
  bool lastProgram = false;             // no other program's record is left
};

// True when the install folder holds a record for the section.
bool ProgramRecorded(const std::string& installFolder, const std::string& section);

// The programs recorded in the install folder, by section.
std::vector<std::string> RecordedPrograms(const std::string& installFolder);

// Removes the program that the section's record describes (see the file
// comment), then its record, its uninstall entry and its shared file counts.
// Canceled, the record keeps what was not removed, so a later run can finish.
UninstallOutcome UninstallProgram(const std::string& installFolder, const std::string& section,
                                  const UninstallChoices& choices);

// After the last program: the "Setup wizard" shortcut (and the group when
// empty), the catalogue copy and its signature, the download cache, the
// records' folder, the InstallPath value, and the setup's copy unless it is
// runningCopy (which the caller removes once the process has ended), then the
// install folder when empty, or at the next restart when only what goes then
// is left in it. What stays is added to outcome->kept.
void RemoveSetupLeftovers(const std::string& installFolder, const std::string& runningCopy,
                          UninstallOutcome* outcome);
