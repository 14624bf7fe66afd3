// taskbar_button_win32.cpp: Windows implementation of the taskbar button's progress through ITaskbarList3.
//
// The interface is made at the first call. Where it is missing (before
// Windows 7, or a Wine without it), every call does nothing more than note
// what was asked, and the run goes on. Windows tells a window that its button
// exists with the registered message "TaskbarButtonCreated", also after
// Explorer restarted; calls before it are lost, so the last state is shown
// again then (TaskbarButtonMessage).
//
// What was asked and whether the interface took it stay on the window as the
// properties "DARovadTaskbarState" (1 + TaskbarState), "DARovadTaskbarPercent"
// and "DARovadTaskbarTaken" (1 when SetProgressState succeeded), which the
// end-to-end tests read from outside.
#include <windows.h>
#include <shobjidl.h>

#include "host/win32/form_host_win32.h"
#include "host/win32/host_windows_win32.h"
#include "ui/taskbar_button.h"

namespace {

ITaskbarList3* taskbar = nullptr;
bool taskbarTried = false;

ITaskbarList3* Taskbar() {
  if (taskbarTried) return taskbar;
  taskbarTried = true;
  // Kept for the thread's life: the interface lives as long as the program.
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(init) && init != RPC_E_CHANGED_MODE) return nullptr;
  ITaskbarList3* made = nullptr;
  if (FAILED(CoCreateInstance(__uuidof(TaskbarList), nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskbarList3),
                              reinterpret_cast<void**>(&made))) ||
      made == nullptr) {
    return nullptr;
  }
  if (FAILED(made->HrInit())) {
    made->Release();
    return nullptr;
  }
  taskbar = made;
  return taskbar;
}

TBPFLAG FlagOf(TaskbarState state) {
  switch (state) {
    case kTaskbarNormal:
      return TBPF_NORMAL;
    case kTaskbarPaused:
      return TBPF_PAUSED;
    case kTaskbarError:
      return TBPF_ERROR;
    default:
      return TBPF_NOPROGRESS;
  }
}

void Apply(HWND window) {
  const TaskbarState state = static_cast<TaskbarState>(reinterpret_cast<INT_PTR>(GetPropA(window, "DARovadTaskbarState")) - 1);
  const ULONGLONG percent = static_cast<ULONGLONG>(reinterpret_cast<INT_PTR>(GetPropA(window, "DARovadTaskbarPercent")));
  ITaskbarList3* list = Taskbar();
  bool taken = false;
  if (list != nullptr) {
    // The value first: a state of progress with no value yet shows a full bar for a moment.
    if (state != kTaskbarNoProgress) list->SetProgressValue(window, percent, 100);
    taken = SUCCEEDED(list->SetProgressState(window, FlagOf(state)));
  }
  SetPropA(window, "DARovadTaskbarTaken", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(taken ? 1 : 0)));
}

}  // namespace

UINT TaskbarButtonMessage() {
  static const UINT message = RegisterWindowMessageA("TaskbarButtonCreated");
  return message;
}

void AllowTaskbarButtonMessage() {
  // An elevated setup would not hear Explorer's message otherwise. The call
  // exists from Vista on; before it, there is no such filter.
  typedef BOOL(WINAPI * FilterFunction)(UINT, DWORD);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  FilterFunction filter =
      user32 != 0 ? reinterpret_cast<FilterFunction>(reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilter")))
                  : nullptr;
  if (filter != nullptr) filter(TaskbarButtonMessage(), 1 /* MSGFLT_ADD */);
}

void TaskbarButtonCreated(HWND window) {
  if (GetPropA(window, "DARovadTaskbarState") != 0) Apply(window);
}

void HostShowTaskbarProgress(Form& form, TaskbarState state, int percent) {
  HWND window = HostWindowOfForm(form);
  if (window == 0) return;
  SetPropA(window, "DARovadTaskbarState", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(state + 1)));
  SetPropA(window, "DARovadTaskbarPercent", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(percent)));
  Apply(window);
}
