// command_line.h: the administrator's command line: its words, the choices it makes, and why a wrong one is refused.
//
// Windows conventions: options start with "/" or "-", names are matched
// without regard to case, a value follows "=", and quotes group words with
// spaces as the C runtime groups them. Started with no arguments the program
// is the wizard; every choice here defaults to what the wizard would do.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CommandLineChoices {
  bool quiet = false;     // no window at all
  bool passive = false;   // status and bars only, no questions
  bool help = false;      // the usage, then exit 0
  bool allPrograms = false;             // /programs=all
  std::vector<std::string> programs;    // the sections named, as written
  std::string folder;                   // /dir; "" for the wizard's own
  bool offline = false;
  bool downloadOnly = false;
  std::string proxyHost;                // /proxy=HOST:PORT
  std::string proxyPort;
  bool noProxy = false;
  bool noIcons = false;
  bool forceRuntime = false;
  std::string logFile;                  // /log; "" for none
  std::string uninstall;                // /uninstall=SECTION; "" installs
  std::string language;                 // /lang=CODE (ISO 639-1); "" for the user's
  // /wait=SECONDS: how long a quiet or passive run waits for another setup
  // of the same branding to end before it gives up.
  int32_t waitSeconds = 600;
  // /update: the installed programs whose catalogue release differs from
  // their record; it sets quiet unless passive is given.
  bool update = false;
  // /removeafterexit=PID|FILE, the switch a setup's temporary copy is started
  // with to remove FILE once the process PID has ended; not in the usage.
  uint32_t afterExitProcess = 0;
  std::string afterExitFile;

  // Quiet or passive: the run goes on without a person.
  bool Unattended() const { return quiet || passive; }
};

// The words of a command line as the C runtime splits it: blanks separate,
// quotes group, 2n backslashes before a quote give n and the quote groups,
// 2n+1 give n and a literal quote. The program's name, which Windows quotes
// without these rules, is dropped.
std::vector<std::string> CommandLineWords(const std::string& commandLine);

// The choices of the words after the program's name. False with *error set
// to the reason (one sentence, for the box and the log) when the line is
// wrong; *choices then holds what was read before the fault.
bool ParseCommandLine(const std::vector<std::string>& words, CommandLineChoices* choices, std::string* error);

// The options, one per line, for the usage box and the log.
std::string CommandLineUsage();
