// quiet_errors_win32.h: a scope in which the system shows no box of its own for a drive without a medium or a DLL with a missing import; the call just fails.
#pragma once
#include <windows.h>

// Sets the process's error mode for its life and puts the old one back.
class QuietSystemErrors {
 public:
  QuietSystemErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
  ~QuietSystemErrors() { SetErrorMode(previous_); }
  QuietSystemErrors(const QuietSystemErrors&) = delete;
  QuietSystemErrors& operator=(const QuietSystemErrors&) = delete;

 private:
  UINT previous_;
};
