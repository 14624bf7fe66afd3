// reg_value_bytes.h: the bytes a value is written as, for each registry type.
#pragma once
#include <cstdint>
#include <string>

#include "registry/reg_value.h"

// The value as a 32-bit signed integer: a number rounded half to even, a text
// whose whole trimmed form is a decimal number ("12", "-2.5", " 7 ") likewise,
// no value as 0. False when there is no such integer (out of range, no number).
bool WholeNumberOf(const RegValue& value, int32_t* result);

// The bytes written for the value with the type: 4 bytes least significant
// first for types 4 and 5, the text form and one NUL for types 1, 2 and 7, the
// text form alone for every other type. False when types 4 and 5 have no
// integer form: then nothing is written.
bool StoreBytesOf(const RegValue& value, uint32_t type, std::string* bytes);
