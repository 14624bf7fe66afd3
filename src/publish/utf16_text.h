// utf16_text.h: the branding file's UTF-8 texts as the UTF-16 of resources, and back, within what an ANSI program shows.
//
// The wizard reads its texts through the ANSI functions (LoadStringA,
// VerQueryValueA), so a text may hold only characters of Windows-1252, the
// code page its resources name; each is one byte there, so a text's length in
// UTF-16 units is its length in the wizard's buffers.
#pragma once
#include <string>

// The UTF-8 text in UTF-16; false when it is not well-formed UTF-8.
bool Utf16OfUtf8(const std::string& utf8, std::u16string* utf16);
// True when every unit is a character of Windows-1252.
bool AllInWindows1252(const std::u16string& text);
// The UTF-16 text in UTF-8 (a lone surrogate becomes U+FFFD).
std::string Utf8OfUtf16(const std::u16string& utf16);
