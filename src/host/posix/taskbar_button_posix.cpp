// taskbar_button_posix.cpp: native implementation of the host's taskbar button: each call recorded for tests.
#include "host/posix/posix_taskbar.h"

namespace {

std::vector<TaskbarCall> calls;

}  // namespace

void HostShowTaskbarProgress(Form& form, TaskbarState state, int percent) { calls.push_back({&form, state, percent}); }

const std::vector<TaskbarCall>& TaskbarCalls() { return calls; }

void ForgetTaskbarCalls() { calls.clear(); }
