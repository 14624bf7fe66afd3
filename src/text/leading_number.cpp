// leading_number.cpp: reads the decimal number that starts a text, total on any input.
#include "text/leading_number.h"

#include <cfloat>
#include <cmath>

namespace {

// Digits beyond these change nothing a double can hold; keeping at most 19 in
// a 64-bit mantissa leaves the common cases ("12.5", "0.1") exactly rounded.
const int kMantissaDigits = 19;
// Past this decimal exponent every mantissa is out of a double's range.
const long kExponentLimit = 400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double ScaledByPowerOfTen(double mantissa, long exponent) {
  // Powers up to 1e22 are exact doubles, so one step keeps the result correctly rounded.
  double value = mantissa;
  while (exponent > 0 && value != 0 && std::isfinite(value)) {
    long step = exponent > 22 ? 22 : exponent;
    value *= std::pow(10.0, static_cast<double>(step));
    exponent -= step;
  }
  while (exponent < 0 && value != 0) {
    long step = -exponent > 22 ? 22 : -exponent;
    value /= std::pow(10.0, static_cast<double>(step));
    exponent += step;
  }
  return std::isfinite(value) ? value : DBL_MAX;
}

}  // namespace

double LeadingNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  unsigned long long mantissa = 0;
  int kept = 0;
  long exponent = 0;
  bool anyDigit = false;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    anyDigit = true;
    if (kept < kMantissaDigits) {
      mantissa = mantissa * 10 + static_cast<unsigned>(text[at] - '0');
      if (mantissa != 0) ++kept;
    } else if (exponent < kExponentLimit) {
      ++exponent;
    }
  }
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && IsDigit(text[at]); ++at) {
      anyDigit = true;
      if (kept >= kMantissaDigits) continue;
      mantissa = mantissa * 10 + static_cast<unsigned>(text[at] - '0');
      if (mantissa != 0) ++kept;
      if (exponent > -kExponentLimit) --exponent;
    }
  }
  if (!anyDigit || mantissa == 0) return 0.0;
  double value = ScaledByPowerOfTen(static_cast<double>(mantissa), exponent);
  return negative ? -value : value;
}

double RoundHalfEven(double value) {
  if (std::isnan(value)) return 0.0;
  // From 2^52 on every double is already whole.
  if (std::fabs(value) >= 4503599627370496.0) return value;
  double below = std::floor(value);
  double rest = value - below;
  double rounded = below;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0)) rounded = below + 1;
  return rounded + 0.0;  // no negative zero
}

int32_t LeadingWholeNumber(const std::string& text) {
  double rounded = RoundHalfEven(LeadingNumber(text));
  if (rounded >= 2147483647.0) return INT32_MAX;
  if (rounded <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}
