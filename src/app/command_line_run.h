// command_line_run.h: a start with arguments: the command line read, refused or run, and the exit code.
#pragma once
#include <string>
#include <vector>

// Runs the program as the words after its name ask (the wizard with its
// options, a quiet or passive install, the usage) and gives the exit code.
int RunFromCommandLine(const std::vector<std::string>& words);
