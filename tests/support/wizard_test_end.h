// wizard_test_end.h: the end of a native test that drove a shown SetupMain: what it must have left, and the world put back.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/restart_needed.h"
#include "settings/setup_settings.h"
#include "platform/own_module.h"
#include "platform/posix/posix_world.h"
#include "platform/socket_control.h"

// No message box may be left unasked or unanswered and the socket must be
// closed; then the window goes, and the program's own module, the host and
// the settings are as before the test, with no restart noted.
inline void EndWizardTest(std::unique_ptr<SetupMain>& window, const SetupSettingsRecord& saved) {
  EXPECT_TRUE(UnexpectedMessageBoxes().empty());
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_EQ(kSocketClosed, SocketState(window->Transfer.Sock));
  window.reset();
  SetWorldOwnModule("C:\\setup\\DARovad.exe", ModuleVersion{1, 2, 0, 1});
  ResetPosixHost();
  SetupSettings = saved;
  ForgetRestartNeeded();
}
