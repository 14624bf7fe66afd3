// cached_copy.h: what a copy in the download cache says of itself: its length and the server's time it carries.
//
// Every copy that a reply wrote is stamped with the reply's Last-Modified (else
// its Date), also a part that was cut short, so its time names the server's file
// it came from.
#pragma once
#include <cstdint>
#include <string>

#include "files/date_time.h"

// The file's length and last-write time (UTC, to the second), both read
// without opening it, so also while it is open elsewhere. False when the path
// is no readable file.
bool ReadCachedCopy(const std::string& file, int64_t* length, DateTime* time);
