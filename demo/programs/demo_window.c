/* demo_window.c: the demo programs' window: a caption, one static text and an OK button. */
#include "demo_window.h"

/* Registers a window class, builds a window with a text and an OK button, and pumps messages until
   that window is destroyed. Destruction posts the quit message, so the window procedure decides
   when RunDemoWindow returns. */
enum { kTextId = 100, kWidth = 420, kHeight = 200 };

static LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      /* IDCANCEL belongs to no control here; IsDialogMessageA sends it for Esc, and IDOK for
         Enter. */
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int RunDemoWindow(HINSTANCE instance, const char* title, const char* text) {
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.lpfnWndProc = DemoWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
  windowClass.hIcon = LoadIconA(NULL, (LPCSTR)IDI_APPLICATION);
  /* A class brush given as a system colour needs the index plus 1, so that index 0 differs from no
     brush. */
  windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "BrightwaterDemoWindow";
  if (!RegisterClassA(&windowClass)) return 1;

  HWND window = CreateWindowA(windowClass.lpszClassName, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                              CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, NULL, NULL, instance, NULL);
  if (!window) return 1;
  HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
  HWND label = CreateWindowA("STATIC", text, WS_CHILD | WS_VISIBLE, 16, 16, kWidth - 48, kHeight - 100, window,
                             (HMENU)kTextId, instance, NULL);
  /* Spans x 308 to 388 and y 124 to 150 in client coordinates; kWidth and kHeight include the
     frame and caption. */
  HWND ok = CreateWindowA("BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - 112,
                          kHeight - 76, 80, 26, window, (HMENU)IDOK, instance, NULL);
  SendMessageA(label, WM_SETFONT, (WPARAM)font, FALSE);
  SendMessageA(ok, WM_SETFONT, (WPARAM)font, FALSE);
  ShowWindow(window, SW_SHOWNORMAL);
  SetFocus(ok);

  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    /* A message handled here is already dispatched, so it must skip the calls below. */
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return (int)message.wParam;
}
