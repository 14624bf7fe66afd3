// registry_file_posix.h: the text form of the posix registry store (registry.dat).
//
// A header line, then one line per key ("K root path") followed by one line per
// value ("V type size name data"); names and data are hex, "-" when empty.
// Reading stops at the first line that does not parse, keeping what came before,
// so a truncated or damaged file gives the part that was written whole.
#pragma once
#include <string>

#include "platform/posix/registry_tree_posix.h"

std::string RegistryFileText(const RegistryForest& forest);
// Adds the file's keys and values to the forest. False when the text does not
// start with this format's header (nothing is read then).
bool ReadRegistryFileText(const std::string& text, RegistryForest* forest);
