// tick_clock_posix.cpp: native implementation of tick_clock.h: the virtual clock tests move.
#include "platform/tick_clock.h"

#include "platform/posix/posix_event_loop.h"

int64_t TickClockMs() { return VirtualClockNow(); }
