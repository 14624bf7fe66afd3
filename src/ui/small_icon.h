// small_icon.h: SetSmallIcon, the window's small caption icon at the size the caption metrics give.
#pragma once
#include <cstdint>
#include <string>

#include "registry/reg_value.h"

class Form;

// The icon argument: an icon resource of the program by name or by number
// (any 8-, 16- or 32-bit integer), or something else, which loads nothing.
struct IconArgument {
  enum Kind { kOther, kName, kNumber };
  Kind kind = kOther;
  std::string name;
  int32_t number = 0;
};
IconArgument IconNamed(const std::string& name);
IconArgument IconNumbered(int32_t number);

// One side of the icon in pixels from a caption metric (twips, stored as a
// negative number, as text or number): |metric| / twipsPerPixel - 2, rounded
// to the nearest whole number with halves to the even one. A text that is not
// wholly a number, or no value, counts as -270; a density that is not positive
// counts as 15. Kept within 0 to 32767.
int SmallIconPixels(const RegValue& metric, double twipsPerPixel);

// Asks for the window's small icon: the size from the CaptionWidth and
// CaptionHeight metrics of the default user at the screen's density, the
// icon by name or number. Another kind of argument changes nothing; an icon
// the program cannot load leaves the window's icon as it was.
void SetSmallIcon(Form& window, const IconArgument& icon);
