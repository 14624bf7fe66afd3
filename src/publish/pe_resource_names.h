// pe_resource_names.h: a resource's type or name as the section stores it (UTF-16) and as PeResourceKey holds it (UTF-8), and the order the section sorts them in.
#pragma once
#include <string>

#include "publish/pe_resources.h"

// The UTF-8 text of stored UTF-16 units. A unit of half a surrogate pair is
// written as its own three bytes (as WTF-8 does), so every stored name comes
// back unchanged from ResourceNameUnits.
std::string ResourceNameText(const std::u16string& units);
// The UTF-16 units of a UTF-8 text (such lone halves included); false when
// the text is no such UTF-8.
bool ResourceNameUnits(const std::string& text, std::u16string* units);

// The section's order of keys: names before numbers; names compared unit by
// unit without regard to ASCII case (then with it, so that the order is
// total), numbers ascending. Names are given as their units.
bool ResourceKeyBefore(const PeResourceKey& a, const std::u16string& aUnits, const PeResourceKey& b,
                       const std::u16string& bUnits);
