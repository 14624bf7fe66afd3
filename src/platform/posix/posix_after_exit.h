// posix_after_exit.h: what native builds were asked to start after exit and delete at restart, for tests to read.
#pragma once
#include <string>
#include <vector>

// The arguments of each StartTemporaryCopy, in order; nothing is started.
std::vector<std::string> TemporaryCopiesStarted();
// How often DeleteOwnFileAtRestart was asked.
int OwnFileDeletionsAtRestart();
// Forgets both.
void ForgetAfterExitRequests();
