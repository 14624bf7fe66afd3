// url_text.h: URL texts: host and path parts, escaping and unescaping.
#pragma once
#include <string>

std::string UrlHostPart(const std::string& url);  // host with its port, if any
std::string UrlPathPart(const std::string& url);  // from the first slash, query included
std::string UrlEncode(const std::string& text);   // unsafe characters as %XX
std::string UrlDecode(const std::string& text);   // %XX escapes replaced, once
bool IsHexPair(const std::string& text);          // exactly two hexadecimal digits
// True when the text before the first "://" (backslashes taken as "/") is
// "https" in any letter case: such a URL is fetched over TLS, port 443 unless
// it names one. Every other scheme, or none, is plain HTTP.
bool UrlIsSecure(const std::string& url);
