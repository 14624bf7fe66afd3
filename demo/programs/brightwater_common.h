/* brightwater_common.h: the shared runtime of the Brightwater demo programs, brightwater_common.dll. */
#pragma once

#ifdef BRIGHTWATER_COMMON_BUILD
#define BRIGHTWATER_COMMON_API __declspec(dllexport)
#else
#define BRIGHTWATER_COMMON_API __declspec(dllimport)
#endif

/* The greeting every Brightwater program shows; a static text, never NULL. */
BRIGHTWATER_COMMON_API const char* BrightwaterGreeting(void);
