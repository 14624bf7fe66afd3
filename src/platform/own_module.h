// own_module.h: the running program's own path, version and resources.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Full path of the running program's file ("C:\x\DARovad.exe"); "" on failure.
std::string OwnModulePath();

// The command line the program was started with, its own name first, as the
// system gives it.
std::string OwnCommandLine();

// The four parts of the file version in the program's version resource
// (major, minor, build, revision); false when it has none.
struct ModuleVersion {
  uint16_t major;
  uint16_t minor;
  uint16_t build;
  uint16_t revision;
};
bool OwnModuleVersion(ModuleVersion* version);

// A text of the program's string table (the branding, ids 1 to 10); "" when
// there is none.
std::string LoadResourceString(int id);

// A text of the program's version resource by its name ("ProductName",
// "LegalCopyright"), in the resource's first language; "" when there is none.
std::string OwnModuleVersionString(const std::string& name);

// The bytes of each of the program's resources of a named type
// ("PUBLISHERKEY"), in the order of their numeric ids; none when it has none.
std::vector<std::string> OwnModuleResources(const std::string& type);
