// version_text.cpp: the version text built from the version resource's numbers.
#include "settings/version_text.h"

namespace {

std::string PaddedLeft(const std::string& digits, size_t width) {
  return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

}  // namespace

std::string MakeVersionText(const ModuleVersion& version) {
  std::string text =
      std::to_string(version.major) + "." + PaddedLeft(std::to_string(version.minor), 2);
  if (version.revision != 0) text += "." + PaddedLeft(std::to_string(version.revision), 4);
  return text;
}
