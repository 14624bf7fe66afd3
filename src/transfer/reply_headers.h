// reply_headers.h: reading an HTTP reply's header block: where it ends, its status, its fields and ranges.
//
// Every function is a plain text function and total: any bytes give an answer.
// Numbers are 64-bit. A status code, "Content-Length" or (status 206)
// "Content-Range" number that is not a decimal number makes the reply
// unreadable; the engine takes such a reply as an error reply (IsErrorReply).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Where the header block in data[0..size) ends, searching from `from` on:
// CR LF CR LF first, else CR CR, else LF LF. On success *blockLength is the
// block's length (it ends with the first character of the blank-line
// sequence, the CR LF of its last line for CR LF CR LF) and *skipLength the
// number of characters from the start of data to the first byte behind the
// blank line. False while none of the three has arrived. A caller that knows
// data[0..from) holds none of them may pass from > 0, less 3 for overlap.
bool FindHeaderEnd(const char* data, size_t size, size_t from, size_t* blockLength, size_t* skipLength);

// The header block at the start of the text, or "" when no blank line ends one.
std::string GetHeaderBlock(const std::string& text);

// The number formed by the three characters after the first space
// ("HTTP/1.1 206 Partial Content" gives 206); 0 for the empty text, and 0 when
// those three characters are not three decimal digits (StatusCodeReadable).
int32_t GetStatusCode(const std::string& header);
// True when the three characters after the header's first space are decimal digits.
bool StatusCodeReadable(const std::string& header);
// The first digit of GetStatusCode written as a decimal number: '2', '3', '4',
// ... ; '0' for no (or an unreadable) status.
char StatusClass(const std::string& header);

// The value of the first "name:" anywhere in the header (a plain search
// without regard to case, so "Location" also matches inside
// "Content-Location"), running to the next line end of the header's kind (CR LF
// when it holds one anywhere, else CR, else LF), spaces trimmed. "" when the
// name is missing, or when no line end of that kind follows the colon.
std::string GetHeaderValue(const std::string& header, const std::string& name);

// Reads a whole text of decimal digits (at least one) that fits 64 bits.
bool ReadDecimalNumber(const std::string& text, int64_t* value);

// From the header: 0 for the first byte position, 1 for the last, any other
// valueNumber for the full length. Status 206: from "Content-Range: bytes
// first-last/total" (0 when the value does not begin with "bytes ", any case).
// Other status: 0, length - 1 and length from "Content-Length". 0 for the
// empty header, a missing field or an unreadable number.
int64_t GetContentRange(const std::string& header, uint8_t valueNumber);

// The total N of a "Content-Range" value "bytes .../N" (any status, so also
// the "bytes */N" of a 416 reply); false when there is none or N is not a
// decimal number.
bool GetContentRangeTotal(const std::string& header, int64_t* total);

// False when the status code is not three decimal digits, a "Content-Length"
// value is not a decimal number, or, for status 206, a "Content-Range" value
// of the bytes form has a first, last or total that is not one. True for the
// empty header (no reply yet).
bool ReplyNumbersReadable(const std::string& header);

// A reply that ends as an error, with nothing written: status 4xx or 5xx, or
// numbers that cannot be read. False for the empty header (no reply).
bool IsErrorReply(const std::string& header);

// The body is chunked: the "Transfer-Encoding" value, lower-cased, is
// "chunked", begins with "chunked " or ends with " chunked", or contains
// " chunked ". ("gzip, chunked" is chunked; "chunked,gzip" is not.)
bool IsChunkedReply(const std::string& header);
