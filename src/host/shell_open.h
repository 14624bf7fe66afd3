// shell_open.h: a web or mail address, or a text file, handed to the shell, which starts the user's browser, mail program or editor.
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

// Opens a text file (the run's log) in the user's text editor, owned by the
// form's window, without waiting: a ".log" or ".txt" file through the shell's
// "open" of its kind, any other, or one whose kind has no program, in Notepad
// with the path as its one quoted argument, so that no name can be run as a
// program. Only a path without quotes or control characters is handed on.
// False when refused.
bool ShellOpenTextFile(const Form* owner, const std::string& path);

// The rule above for a path.
bool IsShellOpenTextFile(const std::string& path);
