// console_world.h: what a console program of ours (the publisher's tool) needs of the platform beyond files.
//
// The tool takes host paths on its command line. On Windows they are the
// platform's paths already. Natively the core sees only the Windows-shaped
// world (posix_world.h), so the tool enters a world of its own whose drive Z:
// is the host's root, as under Wine, and its arguments are turned into Z:
// paths.
#pragma once
#include <string>

// Sets up the world the program's paths live in; false when it cannot be made.
bool EnterConsoleWorld();
// Removes what EnterConsoleWorld made; nothing on Windows.
void LeaveConsoleWorld();
// The platform path of a path given on the command line (relative ones are
// taken from the current directory of the program's caller).
std::string ConsolePathOfArgument(const std::string& argument);

// Creates a file that only its owner may read, holding bytes: natively mode
// 0600; on Windows a new file, which takes the access rules of its folder
// (the user's own folders admit the user alone). False, and nothing written,
// when anything stands at path or it cannot be made.
bool CreatePrivateFile(const std::string& path, const std::string& bytes);
