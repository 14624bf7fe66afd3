// leading_number.h: the one reader of "the number at the start of a text".
//
// Every reader of numbers in catalogue fields, date parts and version texts
// uses these, so that " 12abc" means 12 everywhere and "abc" means 0.
#pragma once
#include <cstdint>
#include <string>

// The decimal number at the start of the text, after leading blanks: an
// optional sign, digits, an optional "." and fraction digits. 0 when the text
// does not start with a number.
double LeadingNumber(const std::string& text);
// Rounds to the nearest whole number, halves to the even one (12.5 is 12, 13.5 is 14).
double RoundHalfEven(double value);
// LeadingNumber rounded half to even and clamped to the 32-bit signed range.
int32_t LeadingWholeNumber(const std::string& text);
