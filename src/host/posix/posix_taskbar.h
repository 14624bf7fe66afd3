// posix_taskbar.h: what the form model asked of the taskbar button in native builds, for tests to read.
#pragma once
#include <vector>

#include "ui/taskbar_button.h"

struct TaskbarCall {
  const Form* form;
  TaskbarState state;
  int percent;
};

// Every HostShowTaskbarProgress so far, in order.
const std::vector<TaskbarCall>& TaskbarCalls();
void ForgetTaskbarCalls();
