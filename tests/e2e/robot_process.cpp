// robot_process.cpp: starting and stopping the program under test, waiting, and the registry seeds.
#include "e2e/robot.h"

// Starts, waits for and ends the driven program, and writes or deletes per-user Internet settings
// in the registry. StartProgram puts the process handle into a RunningProgram, WaitForExit only
// looks at it, and StopProgram closes it, so each successful start needs a StopProgram. WaitUntil
// is the general polling loop and depends on none of these.
std::string OwnFolder() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(0, buffer, sizeof buffer);
  // A result as long as the buffer means the path was cut off, so it is treated as a failure.
  if (length == 0 || length >= sizeof buffer) return std::string();
  std::string path(buffer, length);
  return path.substr(0, path.find_last_of('\\') + 1);
}

bool StartProgram(const std::string& path, RunningProgram* program, const std::string& arguments) {
  std::string folder = path.substr(0, path.find_last_of('\\') + 1);
  std::string commandLine = "\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(path.c_str(), &commandLine[0], 0, 0, FALSE, 0, 0,
                      folder.empty() ? 0 : folder.c_str(), &startup, &info))
    return false;
  CloseHandle(info.hThread);
  program->process = info.hProcess;
  program->processId = info.dwProcessId;
  return true;
}

bool WaitForExit(const RunningProgram& program, int timeoutMs, DWORD* exitCode) {
  if (!program.process) return false;
  if (WaitForSingleObject(program.process, timeoutMs) != WAIT_OBJECT_0) return false;
  if (exitCode) GetExitCodeProcess(program.process, exitCode);
  return true;
}

void StopProgram(RunningProgram* program) {
  if (!program->process) return;
  // A zero wait just asks whether the process has ended. TerminateProcess returns before the
  // process is gone, so the second wait gives it up to five seconds.
  if (WaitForSingleObject(program->process, 0) != WAIT_OBJECT_0) {
    TerminateProcess(program->process, 1);
    WaitForSingleObject(program->process, 5000);
  }
  CloseHandle(program->process);
  program->process = 0;
  program->processId = 0;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    // The condition is tried before the clock, so even a time-out of 0 tests it once. Unsigned
    // subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (static_cast<int>(GetTickCount() - start) >= timeoutMs) return false;
    Sleep(50);
  }
}

namespace {
const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

bool SetValue(const std::string& name, DWORD type, const BYTE* data, DWORD size) {
  HKEY key = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, 0, 0, KEY_SET_VALUE, 0, &key, 0) !=
      ERROR_SUCCESS)
    return false;
  bool ok = RegSetValueExA(key, name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}
}  // namespace

bool SetUserInternetSetting(const std::string& name, DWORD value) {
  return SetValue(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool SetUserInternetSetting(const std::string& name, const std::string& value) {
  // The size of a REG_SZ value includes its terminator, so "abc" is stored as 4 bytes.
  return SetValue(name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
}

// A key or value that does not exist is passed over silently, so this can run as cleanup whether
// or not anything was set.
void DeleteUserInternetSetting(const std::string& name) {
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  RegDeleteValueA(key, name.c_str());
  RegCloseKey(key);
}
