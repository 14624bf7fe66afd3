// message_routing_win32.h: what the window host lends the message pump and the message boxes below it.
//
// The pump and the boxes serve every rung, the engine's waits among them, so
// they cannot know the host's windows. The host registers its part with its
// window classes, before its first window; until then no form has a window,
// and the defaults do what the host would do without one.
#pragma once
#include <windows.h>

struct MessageRouting {
  // Dispatches one message, through the dialog keys of the form it is for.
  // Default: translated and dispatched plainly.
  void (*dispatch)(MSG& message) = nullptr;
  // WM_QUIT came: the program's loop ends. Default: nothing.
  void (*quit)() = nullptr;
  // A form's window that can take input, to own a box when no window is
  // active; 0 for none. Default: none.
  HWND (*boxOwner)() = nullptr;
};

// Replaces the routing; a member left null keeps its default.
void SetMessageRouting(const MessageRouting& routing);

// The pump and the boxes call these.
void DispatchRoutedMessage(MSG& message);
void RouteQuit();
HWND RoutedBoxOwner();
