// runtime_install.h: installing a downloaded runtime component's archive by its install specification.
#pragma once
#include <string>

// Writes setValueText's registry value (when not empty), then installs the
// archive into the install specification's folder. With at most two fields the whole
// archive goes in like a program archive, without shortcut or registration.
// With three or more only its first entry is handled: written when no file
// stands there; an existing file is replaced only when it is older than the
// entry, fields 5 and 6 give the entry's date and size, and field 7's version
// is greater than the installed one (never on an unusable size or version).
// A file entry is then self-registered when field 2 asks for it, written in
// this run or not. A missing archive does nothing; failures are silent except
// for the extraction's own boxes.
void InstallRuntimeFile(const std::string& archivePath, const std::string& installSpec,
                        const std::string& setValueText);
