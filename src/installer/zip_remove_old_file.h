// zip_remove_old_file.h: clearing the way for an archive entry that replaces an installed file.
#pragma once
#include <string>

// The text of the box shown when the file at path cannot be deleted.
std::string CannotOverwriteText(const std::string& path);

// True when no file stands at path any more (it was deleted, or there was
// none). When deleting fails, noPrompt gives false at once; otherwise the
// Retry/Cancel box asks the user, as often as Retry is chosen, and Cancel
// gives false with the old file left in place.
bool RemoveOldFile(const std::string& path, bool noPrompt = false);
