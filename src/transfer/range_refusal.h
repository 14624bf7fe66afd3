// range_refusal.h: what a 416 to our range says of the cached copy it was asked for.
//
// We only ask for "bytes=LENGTH-" of a copy, with If-Range naming its time, so
// a server that honours If-Range refuses only while its file is still the
// copy's. One that ignores If-Range refuses a changed file of the copy's
// length just the same, so the reply's own words decide: the total of its
// "Content-Range: bytes */TOTAL" and its Last-Modified, where it gives them.
#pragma once
#include <string>

enum RangeRefusal {
  kNotARefusal,     // the reply is no 416
  kCopyIsCurrent,   // neither a total nor a time that differs from the copy's
  kCopyIsOutdated,  // another total or another time: the copy goes, the file comes whole
  kRefusalUnread,   // no copy, or a total that is no number: not delivered
};

// The reply header's verdict on the cache file `copy`.
RangeRefusal ReadRangeRefusal(const std::string& header, const std::string& copy);
