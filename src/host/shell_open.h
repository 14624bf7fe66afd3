// shell_open.h: a web or mail address handed to the shell, which starts the user's browser or mail program.
#pragma once
#include <string>

class Form;

// Opens target with the shell's default action, owned by the form's window
// (owner may be null), without waiting for the program it starts. Only a
// target that begins with "http://", "https://" or "mailto:" (any case) and
// holds nothing but printable ASCII without blanks or quotes is handed on;
// anything else is refused, so no text can be run as a program or a command
// line. False when refused; a shell that cannot open it fails silently (true).
bool ShellOpen(const Form* owner, const std::string& target);

// The rule above, for callers that build targets.
bool IsShellOpenTarget(const std::string& target);
