// reg_value.h: a registry value as the registry module reads and writes it.
//
// A read gives one of three kinds: no value, a 32-bit signed integer (kept in
// number) or a text. Writes take a number (possibly fractional) or a text.
#pragma once
#include <cstdint>
#include <string>

struct RegValue {
  enum Kind { kNone, kNumber, kText };
  Kind kind = kNone;
  double number = 0;
  std::string text;

  RegValue() {}
  RegValue(int value) : kind(kNumber), number(value) {}
  RegValue(double value) : kind(kNumber), number(value) {}
  RegValue(const char* value) : kind(kText), text(value) {}
  RegValue(const std::string& value) : kind(kText), text(value) {}

  bool IsNone() const { return kind == kNone; }
  // The value used as text: "" for no value, decimal text for a number.
  std::string AsText() const;
  // The value used as a number: 0 for no value, the leading number of a text.
  double AsNumber() const;
};

bool operator==(const RegValue& a, const RegValue& b);
inline bool operator!=(const RegValue& a, const RegValue& b) { return !(a == b); }
