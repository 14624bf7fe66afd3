// host_parts.cpp: host name and port of a host text.
#include "transfer/host_parts.h"

std::string HostNamePart(const std::string& text) {
  size_t colon = text.find(':');
  return colon == std::string::npos ? text : text.substr(0, colon);
}

std::string HostPortPart(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return "80";
  return text.substr(colon + 1);
}
