// set_value.h: the registry value a runtime file entry's SetValue text asks for.
#pragma once
#include <string>

// The text is a registry path, optionally followed by "|" and a value text
// with path macros. Creates the path's key, then stores the expanded value
// text as a REG_SZ; without "|" (or with an empty value text) that is the
// application folder. An empty text does nothing; failures are silent.
void WriteSetValue(const std::string& setValueText);
