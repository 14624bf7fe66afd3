// reg_value_bytes.cpp: converts a value to the byte form of its registry type.
#include "registry/reg_value_bytes.h"

#include <cmath>
#include <cstdlib>

#include "registry/registry_ops.h"
#include "text/leading_number.h"
#include "text/text_helpers.h"

namespace {

// Turns a RegValue into the bytes the registry stores for a given type. StoreBytesOf sends the two
// word types through WholeNumberOf, which accepts a text only when IsDecimalText passes it whole,
// and writes every other type from the value's text form.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+-] digits [. digits], with at least one digit on either side of the point.
bool IsDecimalText(const std::string& text) {
  std::string::size_type at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::string::size_type digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  // "5." and ".5" pass; "." and "+" have no digit, and "1e3" stops at the e before the end.
  return digits > 0 && at == text.size();
}

bool WholeNumberOfDouble(double value, int32_t* result) {
  if (!std::isfinite(value)) return false;
  double whole = RoundHalfEven(value);
  // The range is tested after rounding and before the cast, which is undefined for a double that
  // does not fit. So 2147483647.4 passes, but 2147483647.5 rounds to 2147483648 and is refused.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return false;
  *result = static_cast<int32_t>(whole);
  return true;
}

}  // namespace

bool WholeNumberOf(const RegValue& value, int32_t* result) {
  switch (value.kind) {
    case RegValue::kNumber: return WholeNumberOfDouble(value.number, result);
    case RegValue::kText: {
      std::string text = TrimBlanks(value.text);
      // Stricter than RegValue::AsNumber, which takes a leading number: "12 apps" is refused here,
      // and so is an empty text, although no value at all gives 0.
      if (!IsDecimalText(text)) return false;
      // strtod reads the checked text exactly, so halves stay halves.
      return WholeNumberOfDouble(std::strtod(text.c_str(), nullptr), result);
    }
    default:
      *result = 0;
      return true;
  }
}

bool StoreBytesOf(const RegValue& value, uint32_t type, std::string* bytes) {
  if (type == kRegDword || type == kRegDwordBigEndian) {
    int32_t number = 0;
    if (!WholeNumberOf(value, &number)) return false;
    uint32_t word = static_cast<uint32_t>(number);
    bytes->assign(4, '\0');
    // 258 becomes 02 01 00 00 and -2 becomes FE FF FF FF. ReadValue in registry_ops.cpp puts the
    // bytes together in the same order for both word types.
    for (int i = 0; i < 4; ++i) (*bytes)[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    return true;
  }
  *bytes = value.AsText();
  if (type == kRegSz || type == kRegExpandSz || type == kRegMultiSz) bytes->push_back('\0');
  return true;
}
