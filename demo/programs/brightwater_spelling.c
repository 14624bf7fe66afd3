/* brightwater_spelling.c: the spelling component's one function, its status line. */
#define BRIGHTWATER_SPELLING_BUILD
#include "brightwater_spelling.h"

const char* SpellingStatus(void) { return "Spelling checker 1.2 is ready."; }
