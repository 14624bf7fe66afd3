// size_text.h: a number of bytes as Explorer writes it for a person: "812 bytes", "3.2 MB", "120 MB", "1.2 GB".
#pragma once
#include <cstdint>
#include <string>

// KB, MB and GB of 1024; one decimal under 100 of the unit, none from 100 on.
// Negative counts are shown as 0 bytes.
std::string SizeText(int64_t bytes);
