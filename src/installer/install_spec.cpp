// install_spec.cpp: reading the fields of an install specification.
#include "installer/install_spec.h"

#include <vector>

#include "installer/path_macros.h"
#include "text/text_helpers.h"
#include "transfer/http_date.h"

namespace {

// Turns a "|"-separated text into an InstallSpec: SplitFields cuts and trims the fields, and
// ReadInstallSpec converts each one by its position, guarded by the field count. The folder goes
// through ExpandPathMacros, and a size or version that cannot be read clears usable.
const int kMostFields = 7;

// A whole number in the 32-bit signed range: an optional sign and digits only.
bool ParseWholeNumber(const std::string& text, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
    // Checked at every digit, so the 64-bit sum cannot overflow however long the text is.
    // 2147483648 still passes here because "-2147483648" is in range; without a minus it fails the
    // check after the loop.
    if (number > 2147483648LL) return false;
  }
  if (negative) number = -number;
  if (number > 2147483647LL) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  size_t start = 0;
  while (static_cast<int>(fields.size()) < kMostFields) {
    size_t bar = text.find('|', start);
    // A closing bar yields one more, empty field: "a|yes|" gives three. Text after a seventh bar
    // is dropped.
    fields.push_back(TrimSpaces(text.substr(start, bar == std::string::npos ? bar : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

}  // namespace

InstallSpec ReadInstallSpec(const std::string& text) {
  std::vector<std::string> fields = SplitFields(text);
  InstallSpec spec;
  spec.fieldCount = static_cast<int>(fields.size());
  std::string folder = ExpandPathMacros(fields.empty() ? std::string() : fields[0]);
  if (folder.empty()) folder = ExpandPathMacros("$(AppPath)");
  spec.folder = WithTrailingBackslash(folder);
  if (spec.fieldCount >= 2) spec.selfRegister = LowerCase(fields[1]) == "yes";
  if (spec.fieldCount >= 3) spec.flag = LowerCase(fields[2]) == "yes";
  if (spec.fieldCount >= 4) spec.noPrompt = LowerCase(fields[3]) == "yes";
  if (spec.fieldCount >= 5) spec.fileDate = ParseHttpDate(fields[4]);
  // A size field that is present but empty fails to parse and makes the entry unusable, while a
  // missing one leaves it usable.
  if (spec.fieldCount >= 6 && !ParseWholeNumber(fields[5], &spec.fileSize)) {
    spec.fileSize = 0;
    spec.usable = false;
  }
  if (spec.fieldCount >= 7) {
    bool versionUsable = true;
    spec.version = ParseVersionText(fields[6], &versionUsable);
    // Joined with the earlier result, so a good version cannot hide a bad size.
    spec.usable = spec.usable && versionUsable;
  }
  return spec;
}
