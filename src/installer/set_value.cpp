// set_value.cpp: writing the registry value of a SetValue text.
#include "installer/set_value.h"

#include "installer/path_macros.h"
#include "registry/registry_ops.h"

// Splits the text at its first bar into path and value, and creates the key before storing the
// value in it.
void WriteSetValue(const std::string& setValueText) {
  if (setValueText.empty()) return;
  size_t bar = setValueText.find('|');
  std::string path = setValueText.substr(0, bar);
  std::string valueText = bar == std::string::npos ? std::string() : setValueText.substr(bar + 1);
  size_t lastBackslash = path.rfind('\\');
  // The key keeps its backslash: "HKEY_X\A\B" creates "HKEY_X\A\".
  if (lastBackslash != std::string::npos) CreateRegValue(path.substr(0, lastBackslash + 1));
  SetRegValue(path, RegValue(ExpandPathMacros(valueText)), kRegSz);
}
