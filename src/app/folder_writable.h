// folder_writable.h: whether the program may create files in a folder.
#pragma once
#include <string>

// True when a probe file (DARovad[n].tmp, the first free n) could be created,
// closed and deleted in the folder. Every failure, an empty folder text
// included, gives false and shows nothing; the probe is never left behind
// when it could be deleted.
bool IsFolderWritable(const std::string& folder);
