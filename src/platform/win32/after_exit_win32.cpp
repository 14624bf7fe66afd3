// after_exit_win32.cpp: Win32 implementation of after_exit.h: the temporary copy, the wait for a process, deletion at restart.
#include "platform/after_exit.h"

#include <windows.h>

#include "platform/own_module.h"
#include "platform/system_folders.h"

bool StartTemporaryCopy(const std::string& arguments) {
  std::string own = OwnModulePath();
  std::string temp = PlatformTempDirectory();
  if (own.empty() || temp.empty()) return false;
  // A name of its own per process; an older copy left by a run that never
  // restarted the machine is not overwritten.
  std::string copy;
  for (int n = 0; n < 20 && copy.empty(); ++n) {
    std::string name = temp + "DARovad-remove-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(n) + ".exe";
    if (CopyFileA(own.c_str(), name.c_str(), TRUE)) copy = name;
  }
  if (copy.empty()) return false;
  std::string line = "\"" + copy + "\" " + arguments;
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  // The copy works in the temporary folder: a process's current folder cannot
  // be removed while it runs.
  if (!CreateProcessA(copy.c_str(), &line[0], 0, 0, FALSE, 0, 0, temp.c_str(), &startup, &process)) {
    DeleteFileA(copy.c_str());
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

uint32_t OwnProcessId() { return GetCurrentProcessId(); }

bool WaitForProcessEnd(uint32_t processId, int milliseconds) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (process == 0) return true;
  DWORD result = WaitForSingleObject(process, milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
  CloseHandle(process);
  return result == WAIT_OBJECT_0;
}

bool DeleteOwnFileAtRestart() {
  std::string own = OwnModulePath();
  return !own.empty() && MoveFileExA(own.c_str(), 0, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}
