/* brightwater_spelling.h: the text editor's spelling component, brightwater_spelling.dll. */
#pragma once

#ifdef BRIGHTWATER_SPELLING_BUILD
#define BRIGHTWATER_SPELLING_API __declspec(dllexport)
#else
#define BRIGHTWATER_SPELLING_API __declspec(dllimport)
#endif

/* One line on the spelling checker's state; a static text, never NULL. */
BRIGHTWATER_SPELLING_API const char* SpellingStatus(void);
