/* brightwater_common.c: the shared runtime's one function, the greeting text. */
#define BRIGHTWATER_COMMON_BUILD
#include "brightwater_common.h"

const char* BrightwaterGreeting(void) { return "Hello from the Brightwater common runtime 3.0."; }
