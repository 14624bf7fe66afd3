// reply_headers.cpp: the header block of a reply, its status code, field values and byte ranges.
#include "transfer/reply_headers.h"

#include <string_view>

#include "text/text_helpers.h"

namespace {

const int64_t kMaxNumber = INT64_MAX;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The three characters after the first space, when there are three.
bool StatusDigits(const std::string& header, std::string* digits) {
  size_t space = header.find(' ');
  // The space lies inside the text, so the subtraction cannot wrap. "HTTP/1.1 206" leaves exactly
  // three characters and passes.
  if (space == std::string::npos || header.size() - space - 1 < 3) return false;
  *digits = header.substr(space + 1, 3);
  return true;
}

// The "Content-Range" value split at its "-" and the "/" behind it, after
// "bytes "; a missing part is "". False when the value is not of the bytes form.
bool SplitBytesRange(const std::string& value, std::string* first, std::string* last, std::string* total) {
  if (LowerCase(value.substr(0, 6)) != "bytes ") return false;
  std::string rest = value.substr(6);
  size_t dash = rest.find('-');
  *first = rest.substr(0, dash);
  last->clear();
  total->clear();
  if (dash == std::string::npos) return true;
  size_t slash = rest.find('/', dash + 1);
  *last = rest.substr(dash + 1, slash == std::string::npos ? std::string::npos : slash - dash - 1);
  if (slash != std::string::npos) *total = rest.substr(slash + 1);
  return true;
}

char Lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first position of name followed by ":" in text, without regard to case.
size_t FindFieldName(const std::string& text, const std::string& name) {
  size_t length = name.size() + 1;
  if (text.size() < length) return std::string::npos;
  // The search goes from colon to colon and compares the name backwards from each. Starting at
  // name.size() leaves room for the name before the first colon tried, so start cannot fall below
  // 0.
  for (size_t at = text.find(':', name.size()); at != std::string::npos; at = text.find(':', at + 1)) {
    size_t start = at - name.size();
    size_t i = 0;
    while (i < name.size() && Lowered(text[start + i]) == Lowered(name[i])) ++i;
    if (i == name.size()) return start;
  }
  return std::string::npos;
}

// Spaces around a range number are allowed, so "0 - 499 / 1234" can be read; Content-Length goes
// to ReadDecimalNumber directly.
bool ReadRangeNumber(const std::string& text, int64_t* value) { return ReadDecimalNumber(TrimSpaces(text), value); }

}  // namespace

bool FindHeaderEnd(const char* data, size_t size, size_t from, size_t* blockLength, size_t* skipLength) {
  if (data == nullptr || from >= size) return false;
  // A view, so the received bytes are searched without a copy. Positions count from the start of
  // data, whatever `from` is: "A\r\n\r\n" is found at 1, giving a block of 3 and a skip of 5.
  std::string_view text(data, size);
  size_t at = text.find("\r\n\r\n", from);
  if (at != std::string_view::npos) {
    *blockLength = at + 2;
    *skipLength = at + 4;
    return true;
  }
  // Tried only when CR LF CR LF is nowhere in the searched bytes, even if one of these pairs
  // stands earlier.
  at = text.find("\r\r", from);
  if (at == std::string_view::npos) at = text.find("\n\n", from);
  if (at == std::string_view::npos) return false;
  *blockLength = at + 1;
  *skipLength = at + 2;
  return true;
}

std::string GetHeaderBlock(const std::string& text) {
  size_t block = 0, skip = 0;
  if (!FindHeaderEnd(text.data(), text.size(), 0, &block, &skip)) return std::string();
  // The block keeps the line end of its last field, without which GetHeaderValue would not find
  // that field's value.
  return text.substr(0, block);
}

bool StatusCodeReadable(const std::string& header) {
  std::string digits;
  return StatusDigits(header, &digits) && IsDigit(digits[0]) && IsDigit(digits[1]) && IsDigit(digits[2]);
}

// The code "000" gives 0 as well; StatusCodeReadable tells it from an unreadable one.
int32_t GetStatusCode(const std::string& header) {
  if (!StatusCodeReadable(header)) return 0;
  std::string digits;
  StatusDigits(header, &digits);
  return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

char StatusClass(const std::string& header) { return std::to_string(GetStatusCode(header))[0]; }

std::string GetHeaderValue(const std::string& header, const std::string& name) {
  size_t at = FindFieldName(header, name);
  if (at == std::string::npos) return std::string();
  size_t start = at + name.size() + 1;
  std::string lineEnd;
  // The kind of line end is chosen once for the whole header, so in a CR LF header a lone LF is
  // part of the value.
  if (header.find("\r\n") != std::string::npos) {
    lineEnd = "\r\n";
  } else if (header.find('\r') != std::string::npos) {
    lineEnd = "\r";
  } else if (header.find('\n') != std::string::npos) {
    lineEnd = "\n";
  } else {
    return std::string();
  }
  size_t end = header.find(lineEnd, start);
  if (end == std::string::npos) return std::string();
  return TrimSpaces(header.substr(start, end - start));
}

bool ReadDecimalNumber(const std::string& text, int64_t* value) {
  if (text.empty()) return false;
  int64_t number = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    int digit = c - '0';
    // Tested before multiplying, so the number never overflows. At 922337203685477580 a next digit
    // of 7 just fits, giving the largest 64-bit value, and 8 is refused. On failure *value is left
    // untouched.
    if (number > (kMaxNumber - digit) / 10) return false;
    number = number * 10 + digit;
  }
  *value = number;
  return true;
}

int64_t GetContentRange(const std::string& header, uint8_t valueNumber) {
  if (header.empty()) return 0;
  int64_t first = 0, last = 0, total = 0;
  // A 206 is read from Content-Range alone; its Content-Length is not looked at. One unreadable
  // number makes all three answers 0.
  if (GetStatusCode(header) == 206) {
    std::string firstText, lastText, totalText;
    if (SplitBytesRange(GetHeaderValue(header, "Content-Range"), &firstText, &lastText, &totalText)) {
      if (!ReadRangeNumber(firstText, &first) || !ReadRangeNumber(lastText, &last) ||
          !ReadRangeNumber(totalText, &total)) {
        return 0;
      }
    }
  } else {
    std::string length = GetHeaderValue(header, "Content-Length");
    if (!length.empty()) {
      if (!ReadDecimalNumber(length, &total)) return 0;
      // A length of 500 gives 0, 499 and 500. A length of 0 gives -1 as the last position, while a
      // missing field leaves it at 0.
      last = total - 1;
    }
  }
  if (valueNumber == 0) return first;
  if (valueNumber == 1) return last;
  return total;
}

bool GetContentRangeTotal(const std::string& header, int64_t* total) {
  std::string value = GetHeaderValue(header, "Content-Range");
  if (LowerCase(value.substr(0, 6)) != "bytes ") return false;
  size_t slash = value.find('/');
  return slash != std::string::npos && ReadRangeNumber(value.substr(slash + 1), total);
}

bool ReplyNumbersReadable(const std::string& header) {
  if (header.empty()) return true;
  if (!StatusCodeReadable(header)) return false;
  int64_t number = 0;
  std::string length = GetHeaderValue(header, "Content-Length");
  if (!length.empty() && !ReadDecimalNumber(length, &number)) return false;
  if (GetStatusCode(header) == 206) {
    std::string first, last, total;
    // A 206 with no Content-Range, or one in another unit, still counts as readable, since there
    // are no byte numbers to judge.
    if (SplitBytesRange(GetHeaderValue(header, "Content-Range"), &first, &last, &total) &&
        (!ReadRangeNumber(first, &number) || !ReadRangeNumber(last, &number) || !ReadRangeNumber(total, &number))) {
      return false;
    }
  }
  return true;
}

bool IsErrorReply(const std::string& header) {
  if (header.empty()) return false;
  char digit = StatusClass(header);
  // The class alone is not enough: an unreadable status has class '0', and a 200 with a malformed
  // Content-Length has class '2', yet both are errors.
  return !ReplyNumbersReadable(header) || digit == '4' || digit == '5';
}

bool IsChunkedReply(const std::string& header) {
  // Asked for every piece of a body: the name is made once, not per call.
  static const std::string kTransferEncoding = "Transfer-Encoding";
  std::string value = LowerCase(GetHeaderValue(header, kTransferEncoding));
  // The spaces in the patterns keep longer words such as "unchunked" from matching.
  return value == "chunked" || StartsWith(value, "chunked ") || EndsWith(value, " chunked") ||
         value.find(" chunked ") != std::string::npos;
}
