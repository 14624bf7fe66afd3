// one_setup.cpp: the branding's lock taken at a run's start; a second run waits, or points at the first one's window.
#include "app/one_setup.h"

#include "files/run_log.h"
#include "forms/setup_main.h"
#include "host/front_window.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/setup_lock.h"
#include "platform/ui_text.h"
#include "settings/setup_settings.h"

namespace {

// The first setup may hold the lock a moment before its window shows.
const int kWindowLooks = 20;
const int kWindowLookGapMs = 100;

const size_t kMostFamilyLength = 160;

bool PointAtOtherWindow() {
  const std::string caption = SetupMainCaption(SetupSettings.ProductFamily);
  for (int look = 0; look < kWindowLooks; ++look) {
    if (BringOtherSetupWindowToFront(caption)) return true;
    PauseHandlingEvents(kWindowLookGapMs);
  }
  return false;
}

}  // namespace

std::string SetupLockName(const std::string& family) {
  // A backslash past Global\ is refused, and a name is at most MAX_PATH long.
  std::string name = "Global\\DARovad Setup " + family.substr(0, kMostFamilyLength);
  for (size_t at = 7; at < name.size(); ++at)
    if (name[at] == '\\') name[at] = '/';
  return name;
}

bool HoldOneSetup(const CommandLineChoices& choices) {
  const std::string name = SetupLockName(SetupSettings.ProductFamily);
  SetupLockResult result = TakeSetupLock(name, 0);
  if (result == kSetupLockBusy) {
    const std::string running = "Another setup of " + SetupSettings.ProductFamily + " is running";
    if (!choices.Unattended()) {
      LogEvent(running + ": this one ends.");
      if (PointAtOtherWindow()) {
        LogEvent("Its window was brought to the front.");
      } else {
        ShowMessageBox(UiText(IDS_ANOTHER_SETUP, {SetupSettings.ProductFamily}),
                       kBoxOk | kBoxIconExclamation);
      }
      return false;
    }
    LogEvent(running + ": waiting for it to end, at most " + std::to_string(choices.waitSeconds) + " seconds.");
    result = TakeSetupLock(name, choices.waitSeconds * 1000);
    if (result == kSetupLockBusy) {
      LogEvent(running + " after " + std::to_string(choices.waitSeconds) + " seconds: this run gives up.");
      return false;
    }
    if (result == kSetupLockTaken) LogEvent("The other setup has ended; this one goes on.");
  }
  if (result == kSetupLockFailed) LogEvent("The lock " + name + " could not be made; the run goes on without it.");
  return true;
}
