// socket_win32_test.cpp: the Winsock socket control under Wine: events also come while a message box is open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/socket_control.h"
#include "support/test_listener.h"

namespace {

std::vector<std::string> boxLog;
int boxChecks = 0;

BOOL CALLBACK CloseBox(HWND candidate, LPARAM) {
  char name[16] = "";
  GetClassNameA(candidate, name, sizeof name);
  if (std::string(name) != "#32770") return TRUE;
  PostMessageA(candidate, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// Ends the box once both events came (or after a few seconds).
void CALLBACK WatchBox(HWND, UINT, UINT_PTR timer, DWORD) {
  if (boxLog.size() < 2 && ++boxChecks < 100) return;
  EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0);
  KillTimer(0, timer);
}

TEST(SocketWin32, EventsComeWhileAMessageBoxIsOpen) {
  boxLog.clear();
  boxChecks = 0;
  TestListener listener;
  SocketEvents events;
  SocketId socket = 0;
  events.Connect = [] { boxLog.push_back("connect"); };
  events.DataArrival = [&] {
    std::string bytes;
    SocketGetData(socket, &bytes);
    boxLog.push_back("data " + bytes);
  };
  socket = SocketCreate(events);
  ASSERT_TRUE(SocketConnect(socket, "127.0.0.1", std::to_string(listener.Port())));
  ASSERT_TRUE(listener.Accept());
  ASSERT_EQ(listener.Send("x"), 1u);
  EXPECT_TRUE(boxLog.empty());

  SetTimer(0, 0, 50, WatchBox);
  ShowMessageBox("Operation timed out", kBoxOk);
  EXPECT_EQ(boxLog, (std::vector<std::string>{"connect", "data x"}));
  SocketDestroy(socket);
}

}  // namespace
