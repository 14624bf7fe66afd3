// robot_input.cpp: keys and mouse clicks through SendInput, the way a user's input arrives.
#include "e2e/robot.h"

namespace {
void BringForward(HWND topLevel) {
  if (GetForegroundWindow() == topLevel) return;
  SetForegroundWindow(topLevel);
  WaitUntil([&] { return GetForegroundWindow() == topLevel; }, 2000);
}

INPUT Key(WORD virtualKey, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, 0));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

INPUT Mouse(DWORD flags, int x, int y) {
  // Absolute coordinates run from 0 to 65535 across the primary screen.
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = width > 1 ? MulDiv(x, 65535, width - 1) : 0;
  input.mi.dy = height > 1 ? MulDiv(y, 65535, height - 1) : 0;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return input;
}

void Send(INPUT* inputs, int count) {
  for (int i = 0; i < count; ++i) {
    SendInput(1, &inputs[i], sizeof(INPUT));
    // Wine's X11 driver copes badly with a burst; a short pause per event keeps order.
    Sleep(20);
  }
}
}  // namespace

void PressKey(HWND topLevel, WORD virtualKey) {
  BringForward(topLevel);
  INPUT inputs[] = {Key(virtualKey, false), Key(virtualKey, true)};
  Send(inputs, 2);
}

void PressAltLetter(HWND topLevel, char letter) {
  BringForward(topLevel);
  WORD key = static_cast<WORD>(VkKeyScanA(letter) & 0xFF);
  INPUT inputs[] = {Key(VK_MENU, false), Key(key, false), Key(key, true), Key(VK_MENU, true)};
  Send(inputs, 4);
}

void ClickAt(int x, int y) {
  // Under Wine in Xvfb an absolute move warps the X pointer, and the X server's motion
  // event of an earlier warp can arrive late and put the cursor back where it was. So
  // move until the cursor stays on the spot, and give the button events the spot too,
  // so that they land there whatever a late motion did to the cursor.
  for (int attempt = 0; attempt < 10; ++attempt) {
    INPUT move = Mouse(MOUSEEVENTF_MOVE, x, y);
    Send(&move, 1);
    int steady = 0;
    for (int poll = 0; poll < 15 && steady < 5; ++poll) {
      POINT at;
      steady = GetCursorPos(&at) && at.x == x && at.y == y ? steady + 1 : 0;
      Sleep(20);
    }
    if (steady >= 5) break;
  }
  INPUT press[] = {Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, x, y),
                   Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, x, y)};
  Send(press, 2);
}

void ClickControl(HWND control) {
  BringForward(GetAncestor(control, GA_ROOT));
  RECT rect;
  if (!GetWindowRect(control, &rect)) return;
  ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ClickBrandButton(HWND wizard) {
  HDC screen = GetDC(0);
  int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(0, screen);
  POINT middle = {MulDiv(120 + 2775 / 2, dpiX, 1440), MulDiv(4800 + 495 / 2, dpiY, 1440)};
  ClientToScreen(wizard, &middle);
  SetForegroundWindow(wizard);
  ClickAt(middle.x, middle.y);
}
