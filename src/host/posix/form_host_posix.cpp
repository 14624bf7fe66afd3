// form_host_posix.cpp: the form host of native builds: no windows, scripted modal forms, screen and pictures.
#include <cmath>
#include <deque>
#include <map>
#include <utility>

#include "host/posix/posix_host.h"
#include "host/posix/posix_taskbar.h"
#include "host/posix/posix_host_internal.h"
#include "host/posix/posix_front_window.h"
#include "host/posix/posix_shell.h"
#include "platform/posix/posix_after_exit.h"
#include "platform/posix/posix_setup_lock.h"
#include "ui/form.h"
#include "ui/form_host.h"

namespace {

struct Screen {
  int widthPixels = 1024;
  int heightPixels = 768;
  double twipsPerPixelX = 15;
  double twipsPerPixelY = 15;
};

// The program's own bitmaps as the resources draw them.
std::map<int, std::pair<int, int>> DefaultPictureSizes() {
  return {{101, {162, 313}}, {102, {185, 33}}, {103, {185, 33}},
          {104, {400, 20}},  {105, {400, 20}}};
}

Screen screen;
std::map<int, std::pair<int, int>> pictureSizes = DefaultPictureSizes();
std::deque<std::function<void(Form&)>> modalScripts;
std::vector<std::string> unexpectedModalForms;
struct ChangeCount {
  const Form* form;  // kept apart: the control may be gone when its form is
  int count;
};
std::map<std::pair<const Control*, int>, ChangeCount> changeCounts;
const Control* hostFocus = nullptr;
const Form* hostFocusForm = nullptr;
bool quitRequested = false;

}  // namespace

void HostShowForm(Form& form) { PosixFormOpened(form); }

void HostCreateFormHidden(Form&) {}

void HostRunModal(Form& form) {
  if (modalScripts.empty()) {
    unexpectedModalForms.push_back(form.name);
  } else {
    std::function<void(Form&)> script = std::move(modalScripts.front());
    modalScripts.pop_front();
    if (script) script(form);
    if (!form.IsVisible()) return;
    unexpectedModalForms.push_back(form.name);
  }
  // A real user would have to end the dialog somehow: as Cancel, it only hides.
  if (form.IsVisible()) form.Hide();
}

void HostHideForm(Form&) {}

void HostDestroyForm(Form& form) {
  PosixFormClosed(form);
  if (hostFocusForm == &form) {
    hostFocus = nullptr;
    hostFocusForm = nullptr;
  }
  for (auto it = changeCounts.begin(); it != changeCounts.end();) {
    // Counts of controls going away would be misread by a later control at the same address.
    if (it->second.form == &form) {
      it = changeCounts.erase(it);
    } else {
      ++it;
    }
  }
}

void HostFormChanged(Form&) {}

void HostControlChanged(Control& control, ControlProperty property) {
  ChangeCount& entry = changeCounts[std::make_pair(&control, static_cast<int>(property))];
  entry.form = control.form;
  ++entry.count;
  if (control.kind == kTimer && (property == kPropTimer || property == kPropEnabled)) {
    PosixTimerChanged(control);
  }
}

void HostSetFocus(Control& control) {
  hostFocus = &control;
  hostFocusForm = control.form;
}

int HostScreenWidthTwips() {
  return static_cast<int>(std::lround(screen.widthPixels * screen.twipsPerPixelX));
}

int HostScreenHeightTwips() {
  return static_cast<int>(std::lround(screen.heightPixels * screen.twipsPerPixelY));
}

double HostTwipsPerPixelX() { return screen.twipsPerPixelX; }
double HostTwipsPerPixelY() { return screen.twipsPerPixelY; }

bool HostPictureSize(int pictureId, int* width, int* height) {
  auto found = pictureSizes.find(pictureId);
  if (found == pictureSizes.end()) return false;
  if (width != nullptr) *width = found->second.first;
  if (height != nullptr) *height = found->second.second;
  return true;
}

void HostQuitProgram() { quitRequested = true; }

void HostRunProgram() {
  // Natively the loop also ends when nothing is left that could ever happen, or
  // after a virtual day: a timer that ticks for ever must not hang a test.
  const long long day = 24LL * 60 * 60 * 1000;
  long long end = VirtualClockNow() + day;
  while (!quitRequested && VirtualClockNow() < end && PosixWaitOnce()) {
  }
}

void PushModalScript(std::function<void(Form&)> script) {
  modalScripts.push_back(std::move(script));
}

std::vector<std::string> UnexpectedModalForms() { return unexpectedModalForms; }

int PendingModalScripts() { return static_cast<int>(modalScripts.size()); }

void SetHostScreen(int widthPixels, int heightPixels, double twipsPerPixelX,
                   double twipsPerPixelY) {
  screen.widthPixels = widthPixels;
  screen.heightPixels = heightPixels;
  // A zero or negative density would divide by zero in every pixel conversion.
  screen.twipsPerPixelX = twipsPerPixelX > 0 ? twipsPerPixelX : 15;
  screen.twipsPerPixelY = twipsPerPixelY > 0 ? twipsPerPixelY : 15;
}

void SetHostPictureSize(int pictureId, int width, int height) {
  if (width <= 0 || height <= 0) {
    pictureSizes.erase(pictureId);
  } else {
    pictureSizes[pictureId] = std::make_pair(width, height);
  }
}

bool HostQuitRequested() { return quitRequested; }

const Control* HostFocusedControl() { return hostFocus; }

int HostChangeCount(const Control& control, ControlProperty property) {
  auto found = changeCounts.find(std::make_pair(&control, static_cast<int>(property)));
  return found == changeCounts.end() ? 0 : found->second.count;
}

void ResetPosixHost() {
  screen = Screen();
  pictureSizes = DefaultPictureSizes();
  modalScripts.clear();
  unexpectedModalForms.clear();
  changeCounts.clear();
  hostFocus = nullptr;
  hostFocusForm = nullptr;
  quitRequested = false;
  ForgetOpenForms();
  ResetPosixEventLoop();
  ResetPosixMessageBoxes();
  ForgetShellOpenings();
  ForgetAfterExitRequests();
  ForgetOtherSetupWindow();
  ForgetTaskbarCalls();
  ResetSetupLocks();
}
