// text_leading_number_test.cpp: the one reader of the number that starts a text.
#include "text/leading_number.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

using namespace std::string_literals;

// Checks how a number is read from the start of a text, how halves are rounded, and how both
// combine into a clamped 32-bit whole number. The reader skips leading spaces and tabs, takes a
// sign, digits and one point, and stops at the first character that does not fit; without digits
// the result is 0. Tables of cases cover each function.
TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    std::string text;
    double expected;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"12", 12},
      {" 12abc", 12},
      {"\t 7 ", 7},
      {"007", 7},
      {"12.5", 12.5},
      {"12.", 12},
      {".5", 0.5},
      {"-3", -3},
      {"+3", 3},
      {"-.25x", -0.25},
      {"0.1", 0.1},
      {"3.14159", 3.14159},
      {"1.2.3.4", 1.2},
      {"6.0.81.69", 6},
      {"1e5", 1},     // no exponent form
      {"1 2", 1},     // a blank ends the number
      {"- 5", 0},     // the sign must touch the digits
      {"-", 0},
      {".", 0},
      {"+.", 0},
      {"x12", 0},
      {"\n12", 0},    // only spaces and tabs lead
      {"4\0" "2"s, 4},
      {"123456789012345678901234", 123456789012345678901234.0},
      {"0.000000000000000000000000000001", 1e-30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected);
  }
  // Zero compares equal to negative zero, so the sign bit needs its own check.
  EXPECT_FALSE(std::signbit(LeadingNumber("-0")));
}

TEST(LeadingNumber, HugeDigitStringsStayFinite) {
  // A number of 100000 nines is far beyond the range of a double; the reader must stop at DBL_MAX
  // instead of giving infinity.
  std::string digits(100000, '9');
  EXPECT_EQ(LeadingNumber(digits), DBL_MAX);
  EXPECT_EQ(LeadingNumber("-" + digits), -DBL_MAX);
  EXPECT_EQ(LeadingNumber("0." + std::string(100000, '0') + "1"), 0.0);
  // 1.999... is nearer to 2.0 than to any other double, so a long fraction must round and not
  // overflow.
  EXPECT_DOUBLE_EQ(LeadingNumber("1." + digits), 2.0);
  EXPECT_EQ(LeadingWholeNumber(digits), INT32_MAX);
  EXPECT_EQ(LeadingWholeNumber("-" + digits), INT32_MIN);
}

TEST(LeadingNumber, RoundsHalfToEven) {
  struct Case {
    // Exact halves go to the even neighbour: 12.5 to 12, 13.5 to 14. The value 4503599627370497 is
    // 2^52 + 1, where adding 0.5 and cutting off would give a wrong result.
    double value, expected;
  } cases[] = {
      {12.5, 12}, {13.5, 14}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}, {1e300, 1e300}, {4503599627370497.0, 4503599627370497.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.expected);
  }
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4)));
  // NaN becomes 0, so callers get a number they can convert.
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0.0);
}

TEST(LeadingNumber, WholeNumberRoundsAndClamps) {
  struct Case {
    std::string text;
    // Rounding comes before clamping: "-7.5" gives -8, and 2147483648 stops at INT32_MAX.
    int32_t expected;
  } cases[] = {
      {"3", 3}, {" 2.5 programs", 2}, {"3.5", 4}, {"-7.5", -8}, {"none", 0},
      {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN}, {"99999999999999999999", INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingWholeNumber(c.text), c.expected);
  }
}
