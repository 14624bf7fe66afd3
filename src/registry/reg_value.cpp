// reg_value.cpp: how a registry value reads as text and as a number.
#include "registry/reg_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text/leading_number.h"

namespace {

// The shortest decimal text that reads back as the same number: "12", "12.5", "-3".
std::string NumberText(double value) {
  if (value == 0) return "0";  // -0 as well
  char text[64];
  // %g would write whole numbers such as 1000 as "1e+03".
  if (std::fabs(value) < 1e17 && value == std::floor(value)) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

std::string RegValue::AsText() const {
  switch (kind) {
    case kNumber: return NumberText(number);
    case kText: return text;
    default: return "";
  }
}

double RegValue::AsNumber() const {
  switch (kind) {
    case kNumber: return number;
    case kText: return LeadingNumber(text);
    default: return 0;
  }
}

bool operator==(const RegValue& a, const RegValue& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == RegValue::kNumber) return a.number == b.number;
  if (a.kind == RegValue::kText) return a.text == b.text;
  return true;
}
