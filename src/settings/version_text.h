// version_text.h: the program's own version as the short text that names it in requests.
#pragma once
#include <string>

#include "platform/own_module.h"

// Major "." Minor (two digits at least) and, when Revision (the fourth part of
// the file version) is not 0, "." Revision (four digits at least):
// 1.2.0.1 gives "1.02.0001", 2.10.0.0 gives "2.10".
std::string MakeVersionText(const ModuleVersion& version);
