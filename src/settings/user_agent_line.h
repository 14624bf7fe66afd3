// user_agent_line.h: the request header line that names the program to servers.
#pragma once
#include <string>

// "User-Agent: DARovad/" + versionText + CR LF, inserted whole into each request.
std::string MakeUserAgentLine(const std::string& versionText);
