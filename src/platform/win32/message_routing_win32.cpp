// message_routing_win32.cpp: the host's lent routing, and the defaults until it lends it.
#include "platform/win32/message_routing_win32.h"

namespace {

MessageRouting routing;

}  // namespace

void SetMessageRouting(const MessageRouting& lent) { routing = lent; }

void DispatchRoutedMessage(MSG& message) {
  if (routing.dispatch != nullptr) {
    routing.dispatch(message);
    return;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void RouteQuit() {
  if (routing.quit != nullptr) routing.quit();
}

HWND RoutedBoxOwner() { return routing.boxOwner != nullptr ? routing.boxOwner() : 0; }
