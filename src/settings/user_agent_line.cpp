// user_agent_line.cpp: the User-Agent header line of every request.
#include "settings/user_agent_line.h"

std::string MakeUserAgentLine(const std::string& versionText) {
  return "User-Agent: DARovad/" + versionText + "\r\n";
}
