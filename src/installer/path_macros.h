// path_macros.h: turns the catalogue's folder texts into absolute folders.
#pragma once
#include <string>

// Expands a leading "$(name)" macro (any letter case) or places a relative
// text under the application folder; drive, rooted and network paths come
// back unchanged.
std::string ExpandPathMacros(const std::string& text);
// The application folder: the remembered install folder, else Program Files
// followed by the default folder name; ends with a backslash.
std::string ApplicationFolder();
