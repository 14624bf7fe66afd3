// text_helpers.h: small text operations shared by every subsystem.
// Texts are single-byte; letter case is ASCII case.
#pragma once
#include <string>

// The text without leading and trailing blanks (spaces and tabs).
std::string TrimBlanks(const std::string& text);
// The text without leading and trailing spaces only.
std::string TrimSpaces(const std::string& text);
std::string LowerCase(const std::string& text);
std::string UpperCase(const std::string& text);
bool EqualNoCase(const std::string& a, const std::string& b);
bool StartsWith(const std::string& text, const std::string& prefix);
// The text with one "/" in front unless it starts with one (a local name as a URL path).
std::string WithLeadingSlash(const std::string& text);
bool EndsWith(const std::string& text, const std::string& suffix);
// True for a text of one or more ASCII digits and nothing else.
bool AllDigits(const std::string& text);
// The text with a backslash appended unless it already ends with one.
std::string WithTrailingBackslash(const std::string& text);
