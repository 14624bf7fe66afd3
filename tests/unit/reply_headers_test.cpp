// reply_headers_test.cpp: header block ends, status codes, field values, byte ranges and unreadable numbers.
#include "transfer/reply_headers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the reply header parsers on tables of literal header texts and compares the answers with
// values written out by hand. The table tests loop over their cases and put the input in a
// SCOPED_TRACE, so a failed check names the text that caused it. The parsers work on plain strings
// and no test leaves state behind, so the tests can run in any order. Several rows hold surprising
// answers, such as a field name found inside a longer one, so a change to a parser has to be
// weighed against them.
TEST(ReplyHeaders, HeaderBlockEndsAtTheFirstBlankLineOfTheStrongestForm) {
  struct Case {
    std::string text;
    std::string block;
    std::string behind;  // what follows the blank line
  };
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 OK\r\nA: 1\r\n\r\nbody", "HTTP/1.1 200 OK\r\nA: 1\r\n", "body"},
      {"HTTP/1.1 200 OK\rA: 1\r\rbody", "HTTP/1.1 200 OK\rA: 1\r", "body"},
      {"HTTP/1.1 200 OK\nA: 1\n\nbody", "HTTP/1.1 200 OK\nA: 1\n", "body"},
      // CR LF CR LF anywhere wins over an earlier CR CR or LF LF.
      {"H\r\rX\n\nY\r\n\r\nZ", "H\r\rX\n\nY\r\n", "Z"},
      // Without CR LF CR LF, CR CR wins over an earlier LF LF.
      {"H\n\nX\r\rY", "H\n\nX\r", "Y"},
      {"\r\n\r\n", "\r\n", ""},
      {"\r\r", "\r", ""},
      {"HTTP/1.1 200 OK\r\nA: 1\r\n\r", "", ""},
      {"HTTP/1.1 200 OK\r\n", "", ""},
      {"", "", ""},
      {std::string("a\0b\n\nc", 6), std::string("a\0b\n", 4), "c"},
  };
  // The row with a NUL byte gives its length, 6, because a string built from the bare literal
  // would stop after "a". The search must go by size and pass the NUL: the block is 4 bytes and
  // "c" follows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetHeaderBlock(c.text), c.block);
    size_t block = 0, skip = 0;
    bool found = FindHeaderEnd(c.text.data(), c.text.size(), 0, &block, &skip);
    // A found block keeps the line end of its last line, so it is never empty, and an empty block
    // can mean "no end yet".
    EXPECT_EQ(found, !c.block.empty());
    if (found) {
      // The block stops halfway through the blank line and skip lies behind all of it. For
      // "H\n\nX\r\rY" the block is 5 bytes and skip is 6, which leaves "Y".
      EXPECT_EQ(block, c.block.size());
      EXPECT_EQ(c.text.substr(skip), c.behind);
    }
  }
  size_t block = 0, skip = 0;
  // A later start finds what lies behind it, as an event that searched the front already would.
  EXPECT_TRUE(FindHeaderEnd("ab\r\n\r\ncd", 8, 1, &block, &skip));
  // The offset counts from the start of the data, not from where the search began: 2 letters and 4
  // line end bytes make 6, although the search started at 1.
  EXPECT_EQ(skip, 6u);
  // Empty data may come with a null pointer, which must not be read.
  EXPECT_FALSE(FindHeaderEnd(nullptr, 0, 0, &block, &skip));
}

// All three characters must be digits, or the code is 0 and counts as unreadable. "2001" is cut to
// 200, while a second space before "200" makes the three characters " 20" and fails.
TEST(ReplyHeaders, StatusCodeIsTheThreeCharactersAfterTheFirstSpace) {
  struct Case {
    std::string header;
    int32_t code;
    // Tells a real "000" from text that could not be read, since both give the code 0.
    bool readable;
    char digit;
  };
  const std::vector<Case> cases = {
      {"HTTP/1.1 206 Partial Content\r\n", 206, true, '2'},
      {"HTTP/1.0 301 Moved\r\n", 301, true, '3'},
      {"\r\nHTTP/1.1 404 Not Found\r\n", 404, true, '4'},  // bytes left over from a redirect
      {"HTTP/1.1 2001 Odd\r\n", 200, true, '2'},
      {"HTTP/1.1 045 Odd\r\n", 45, true, '4'},  // the first digit of the number, 45
      {"HTTP/1.1 000 Odd\r\n", 0, true, '0'},
      {"", 0, false, '0'},
      {"HTTP/1.1 2x0 OK\r\n", 0, false, '0'},
      {"HTTP/1.1 20\r\n", 0, false, '0'},
      {"HTTP/1.1  200 OK\r\n", 0, false, '0'},
      {"HTTP/1.1\r\n", 0, false, '0'},
      {"HTTP/1.1 -20 OK\r\n", 0, false, '0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(GetStatusCode(c.header), c.code);
    EXPECT_EQ(StatusCodeReadable(c.header), c.readable);
    EXPECT_EQ(StatusClass(c.header), c.digit);
  }
}

// The name is matched without regard to case at the first place it occurs. With an empty name the
// value is what follows the first colon.
TEST(ReplyHeaders, FieldValuesArePlainSearchesToTheHeadersLineEnd) {
  // The longer names stand before the plain ones, so a search for whole names would answer
  // differently: 5 instead of 9 for Content-Length, today instead of yesterday for Date.
  const std::string header =
      "HTTP/1.1 200 OK\r\nContent-Location: /a\r\nLocation:   /b  \r\nX-Content-Length: 9\r\n"
      "Content-Length: 5\r\nLast-Date: yesterday\r\nDate: today\r\nEmpty:\r\n";
  struct Case {
    std::string header;
    std::string name;
    std::string value;
  };
  const std::vector<Case> cases = {
      {header, "Location", "/a"},  // found inside Content-Location first
      {header, "content-length", "9"},
      {header, "CONTENT-LENGTH", "9"},
      {header, "Date", "yesterday"},
      {header, "Empty", ""},
      {header, "Missing", ""},
      {"HTTP/1.1 200 OK\rA: 1\rB:  2 \r", "B", "2"},
      {"HTTP/1.1 200 OK\nA: 1\nB: 2\n", "b", "2"},
      {"HTTP/1.1 200 OK\nA:\t1\t\n", "A", "\t1\t"},  // spaces are trimmed, tabs are not
      // The header's kind of line end is CR LF, and none follows this colon.
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\n", "Content-Length", ""},
      {"A: 1", "A", ""},
      {"x: 1\r\n", "", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header + " / " + c.name);
    EXPECT_EQ(GetHeaderValue(c.header, c.name), c.value);
  }
}

// Leading zeros are accepted, but a sign, a space or a point refuses the whole text. The largest
// value is 9223372036854775807; one more is refused rather than wrapped.
TEST(ReplyHeaders, DecimalNumbersAreWholeDigitTextsThatFit64Bits) {
  struct Case {
    std::string text;
    bool ok;
    int64_t value;
  };
  const std::vector<Case> cases = {
      {"0", true, 0},        {"007", true, 7},         {"9223372036854775807", true, INT64_MAX},
      {"9223372036854775808", false, 0}, {"", false, 0}, {" 1", false, 0}, {"+1", false, 0},
      {"-1", false, 0},      {"1.5", false, 0},        {"*", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No accepted row expects -99, so a reader that returns true without storing a number fails
    // below.
    int64_t value = -99;
    EXPECT_EQ(ReadDecimalNumber(c.text, &value), c.ok);
    if (c.ok) EXPECT_EQ(value, c.value);
  }
}

// Each field passed in must bring its own CR LF; the last CR LF added here makes the blank line.
std::string Reply(const std::string& status, const std::string& fields) {
  return "HTTP/1.1 " + status + "\r\n" + fields + "\r\n";
}

// A 206 takes its numbers from Content-Range. Other replies derive them from Content-Length: 120
// gives 0, 119 and 120, and a length of 0 gives a last byte of -1.
TEST(ReplyHeaders, ContentRangeGivesFirstLastAndTotal) {
  struct Case {
    std::string header;
    int64_t first, last, total;
    // Zeros alone are ambiguous: a missing field or a unit other than bytes is readable, a
    // malformed number is not.
    bool readable;
  };
  const std::vector<Case> cases = {
      {Reply("206 Partial", "Content-Range: bytes 100-199/200\r\n"), 100, 199, 200, true},
      {Reply("206 Partial", "content-range: BYTES 0-9/10\r\nContent-Length: 10\r\n"), 0, 9, 10, true},
      {Reply("206 Partial", "Content-Range: bytes 4000000000-5999999999/6000000000\r\n"), 4000000000, 5999999999,
       6000000000, true},
      {Reply("206 Partial", "Content-Range: items 1-2/3\r\n"), 0, 0, 0, true},
      {Reply("206 Partial", "Content-Length: 10\r\n"), 0, 0, 0, true},
      {Reply("206 Partial", "Content-Range: bytes */200\r\n"), 0, 0, 0, false},
      {Reply("206 Partial", "Content-Range: bytes 0-9/*\r\n"), 0, 0, 0, false},
      {Reply("206 Partial", "Content-Range: bytes 0-9\r\n"), 0, 0, 0, false},
      {Reply("206 Partial", "Content-Range: bytes 5\r\n"), 0, 0, 0, false},
      {Reply("206 Partial", "Content-Range: bytes 0x-9/10\r\n"), 0, 0, 0, false},
      {Reply("200 OK", "Content-Length: 120\r\n"), 0, 119, 120, true},
      {Reply("200 OK", "Content-Length: 0\r\n"), 0, -1, 0, true},
      {Reply("200 OK", "Content-Length: 5000000000\r\n"), 0, 4999999999, 5000000000, true},
      {Reply("301 Moved", "Content-Length: 120\r\nContent-Range: bytes 5-9/10\r\n"), 0, 119, 120, true},
      {Reply("416 Range", "Content-Range: bytes */1000\r\n"), 0, 0, 0, true},  // only 206 reads it
      {Reply("200 OK", "Content-Length: 12a\r\n"), 0, 0, 0, false},
      {Reply("200 OK", "Content-Length: -1\r\n"), 0, 0, 0, false},
      {Reply("200 OK", "Content-Length: 99999999999999999999\r\n"), 0, 0, 0, false},
      {Reply("200 OK", "Connection: close\r\n"), 0, 0, 0, true},
      {"", 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(GetContentRange(c.header, 0), c.first);
    EXPECT_EQ(GetContentRange(c.header, 1), c.last);
    EXPECT_EQ(GetContentRange(c.header, 2), c.total);
    // An index of 255 must give the total, just as 2 does.
    EXPECT_EQ(GetContentRange(c.header, 255), c.total);
    EXPECT_EQ(ReplyNumbersReadable(c.header), c.readable);
  }
}

TEST(ReplyHeaders, ErrorRepliesAreFourAndFiveHundredsAndUnreadableNumbers) {
  struct Case {
    std::string header;
    bool error;
  };
  const std::vector<Case> cases = {
      {Reply("200 OK", ""), false},
      {Reply("206 Partial", "Content-Range: bytes 1-2/3\r\n"), false},
      {Reply("301 Moved", "Location: /x\r\n"), false},
      {Reply("404 Not Found", ""), true},
      {Reply("416 Range", "Content-Range: bytes */1000\r\n"), true},
      {Reply("503 Busy", ""), true},
      {Reply("2x0 OK", ""), true},
      {Reply("200 OK", "Content-Length: ten\r\n"), true},
      {Reply("301 Moved", "Content-Length: 1 2\r\n"), true},
      {Reply("206 Partial", "Content-Range: bytes */3\r\n"), true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(IsErrorReply(c.header), c.error);
  }
}

// Unlike GetContentRange, this reads the field for a 416 too, and accepts "*" in place of the
// first and last byte. The total itself must be a number and the unit must be bytes.
TEST(ReplyHeaders, ContentRangeTotalOfAnyStatus) {
  int64_t total = -1;
  EXPECT_TRUE(GetContentRangeTotal(Reply("416 Range", "Content-Range: bytes */1000\r\n"), &total));
  EXPECT_EQ(total, 1000);
  EXPECT_TRUE(GetContentRangeTotal(Reply("206 Partial", "Content-Range: bytes 1-2/8000000000\r\n"), &total));
  EXPECT_EQ(total, 8000000000);
  EXPECT_FALSE(GetContentRangeTotal(Reply("416 Range", "Content-Range: bytes 0-9/*\r\n"), &total));
  EXPECT_FALSE(GetContentRangeTotal(Reply("416 Range", "Content-Range: items */9\r\n"), &total));
  EXPECT_FALSE(GetContentRangeTotal(Reply("416 Range", ""), &total));
}

// Only spaces part the words, so a comma sticks to its neighbour: "gzip, chunked" matches, but
// "chunked, gzip" holds the word "chunked," and does not.
TEST(ReplyHeaders, ChunkedOnlyAsAWholeWordOfTheTransferEncoding) {
  struct Case {
    std::string value;
    bool chunked;
  };
  const std::vector<Case> cases = {
      {"chunked", true},         {"Chunked", true},        {"gzip, chunked", true}, {"chunked gzip", true},
      {"x, CHUNKED , y", true},  {"chunked,gzip", false},  {"chunked, gzip", false}, {"gzip,chunked", false},
      {"xchunked", false},       {"gzip", false},          {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsChunkedReply(Reply("200 OK", "Transfer-Encoding: " + c.value + "\r\n")), c.chunked);
  }
  EXPECT_FALSE(IsChunkedReply(Reply("200 OK", "")));
}

}  // namespace
