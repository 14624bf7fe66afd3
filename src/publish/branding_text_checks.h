// branding_text_checks.h: whether each branding text suits the place the wizard puts it in.
#pragma once
#include <string>

// The most characters of a text: the wizard loads each into a buffer of 1024
// bytes with its closing NUL.
const size_t kMostBrandingText = 1023;
// The most characters of DefaultFolder and StartMenuGroup: each becomes part
// of paths (the Program Files or Start menu folder before it, the programs'
// files and shortcuts after it) that must stay within 260 characters.
const size_t kMostBrandingFolder = 128;
// The most characters of a registry root's key path: it also names each
// program's uninstall key, with the program's section, within 255.
const size_t kMostRegistryKeyPath = 128;

// "" when url serves as an address the wizard puts paths after: BaseUrl, to
// which it adds "/programlist.ini", and a catalogue's Host, to which it adds
// each file's path; otherwise what is wrong with it.
std::string BaseUrlProblem(const std::string& url);

// "" when the text (UTF-8, within kMostBrandingText) suits [Texts]'s key at
// index (kBrandingTextKeys); otherwise what is wrong, in words that follow
// the key's name.
std::string BrandingTextProblem(int index, const std::string& text);
