// ui_text_win32.cpp: a text from the exe's string table in a language of our choosing, and the user's language.
#include <windows.h>

#include <vector>

#include "platform/text_language.h"

std::string TextPattern(int language, int id) {
  if (language < 0 || language >= kBuiltInLanguageCount || id < 0 || id > 0xFFFF) return std::string();
  // LoadString takes the thread's language; the block is found by ours instead.
  HMODULE module = GetModuleHandleA(0);
  HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(id / 16 + 1),
                                kBuiltInLanguages[language].windowsLanguage);
  HGLOBAL loaded = found ? LoadResource(module, found) : 0;
  const WCHAR* block = loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : 0;
  DWORD units = found ? SizeofResource(module, found) / sizeof(WCHAR) : 0;
  if (block == 0) return std::string();
  // Sixteen counted texts; a count that runs past the block ends the walk.
  DWORD at = 0;
  for (int i = 0; i < id % 16; ++i) {
    if (at >= units || block[at] > units - at - 1) return std::string();
    at += 1 + block[at];
  }
  if (at >= units || block[at] == 0 || block[at] > units - at - 1) return std::string();
  int length = block[at];
  const WCHAR* text = block + at + 1;
  int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, 0, 0, 0, 0);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, &out[0], bytes, 0, 0);
  return out;
}

std::string UserInterfaceLanguage() {
  char code[16];
  LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  int length = GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, code, sizeof code);
  return length > 1 ? std::string(code, static_cast<size_t>(length - 1)) : std::string();
}
