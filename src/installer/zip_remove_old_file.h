// zip_remove_old_file.h: clearing the way for an archive entry that replaces an installed file.
#pragma once
#include <functional>
#include <string>

// The text of the box shown when the file at path cannot be deleted.
std::string CannotOverwriteText(const std::string& path);

// Tries attempt until it succeeds; each failure asks with the Retry/Cancel
// box for the file at path (none when noPrompt). False once Cancel is chosen.
bool RetryWhileInUse(const std::string& path, bool noPrompt, const std::function<bool()>& attempt);

// True when no file stands at path any more (it was deleted, or there was
// none). When deleting fails, noPrompt gives false at once; otherwise the
// Retry/Cancel box asks the user, as often as Retry is chosen, and Cancel
// gives false with the old file left in place.
bool RemoveOldFile(const std::string& path, bool noPrompt = false);
