// host_parts.h: splitting a "host" or "host:port" text, as proxy settings and URLs give it.
#pragma once
#include <string>

// The text before the first ":" (the whole text when it has none).
std::string HostNamePart(const std::string& text);
// Everything after the first ":", unchecked; "80" when there is no ":" or it
// is the last character.
std::string HostPortPart(const std::string& text);
