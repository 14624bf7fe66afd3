// tick_clock.h: a clock of milliseconds that only ever goes forward, for rates and for spacing out updates.
//
// Its zero is arbitrary (the system's start, or natively the virtual clock's
// last reset): only differences mean anything. Natively it is the virtual
// clock of platform/posix/posix_event_loop.h, which tests move.
#pragma once
#include <cstdint>

int64_t TickClockMs();
