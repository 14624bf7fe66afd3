// fill_text.h: fills the numbered placeholders of a text from its string table.
#pragma once
#include <initializer_list>
#include <string>

// The pattern with each %1 ... %9 replaced by the value of that number (""
// when there are fewer values) and each %% by one %; a % before anything
// else stays as it is. Values are put in as they are, never read again.
std::string FillText(const std::string& pattern, std::initializer_list<std::string> values);
