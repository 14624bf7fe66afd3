// range_refusal.cpp: a 416's total and time held against the cached copy.
#include "transfer/range_refusal.h"

#include <cstdint>

#include "text/text_helpers.h"
#include "transfer/cached_copy.h"
#include "transfer/http_date.h"
#include "transfer/reply_headers.h"

RangeRefusal ReadRangeRefusal(const std::string& header, const std::string& copy) {
  if (GetStatusCode(header) != 416) return kNotARefusal;
  int64_t length = 0;
  DateTime time = 0;
  if (!ReadCachedCopy(copy, &length, &time)) return kRefusalUnread;
  // "bytes */N"; a server that leaves out N, or gives "*", tells nothing of the length.
  std::string range = GetHeaderValue(header, "Content-Range");
  std::string::size_type slash = range.find('/');
  std::string total = slash == std::string::npos ? "" : TrimSpaces(range.substr(slash + 1));
  if (!total.empty() && total != "*") {
    int64_t serversLength = 0;
    if (!ReadDecimalNumber(total, &serversLength)) return kRefusalUnread;
    if (serversLength != length) return kCopyIsOutdated;
  }
  std::string modified = GetHeaderValue(header, "Last-Modified");
  if (!modified.empty() && !SameSecond(ParseHttpDate(modified), time)) return kCopyIsOutdated;
  return kCopyIsCurrent;
}
