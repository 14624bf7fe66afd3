// event_loop.h: waiting for the next window message, socket event or timer tick.
//
// Waits block (never spin): the thread sleeps until something happens.
#pragma once

// Handles every message or event that is pending, then returns.
void PumpPendingEvents();
// Blocks until at least one message or event came, and handles what came.
void WaitForEvents();
// Handles what comes for about that long, then returns: a pause that keeps
// the program's windows and sockets alive. Natively no time passes.
void PauseHandlingEvents(int milliseconds);
