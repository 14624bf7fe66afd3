// zip_entry_name.h: which archive entry names may be written under a destination folder.
#pragma once
#include <string>

// True for a name (already with backslashes) that stays inside the folder it
// is joined to: not empty, not absolute (no leading backslash, no colon), no
// ".." component, and no NUL byte. Components made only of dots and spaces
// count as ".." when they hold two dots or more, since Windows drops trailing
// dots and spaces from a component.
bool IsSafeEntryName(const std::string& name);
