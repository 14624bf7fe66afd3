// loaded_branding.cpp: prints an exe's branding as Windows itself loads it (LoadStringA, VerQueryValueA, FindResourceA), for the branding test under Wine.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const char* const kTextNames[] = {"ProductFamily", "WebTitle",      "WebUrl",         "MailTitle",        "MailContact",
                                  "BaseUrl",       "DefaultFolder", "StartMenuGroup", "UserRegistryRoot", "MachineRegistryRoot"};
const char* const kVersionNames[] = {"CompanyName", "ProductName",    "FileDescription",
                                     "FileVersion", "ProductVersion", "LegalCopyright"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HMODULE module = LoadLibraryExA(argv[1], 0, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 1;
  for (int id = 1; id <= 10; ++id) {
    // The wizard's own buffer.
    char text[1024];
    int length = LoadStringA(module, id, text, sizeof text);
    std::printf("%s: %.*s\n", kTextNames[id - 1], length, text);
  }
  DWORD ignored = 0, size = GetFileVersionInfoSizeA(argv[1], &ignored);
  std::vector<char> block(size ? size : 1);
  if (size && GetFileVersionInfoA(argv[1], 0, size, block.data())) {
    VS_FIXEDFILEINFO* fixed = 0;
    UINT fixedLength = 0;
    if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedLength) && fixed)
      std::printf("FixedFileVersion: %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                  HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    for (const char* name : kVersionNames) {
      char query[128];
      std::snprintf(query, sizeof query, "\\StringFileInfo\\040904e4\\%s", name);
      char* value = 0;
      UINT length = 0;
      bool found = VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &length) && value;
      std::printf("%s: %s\n", name, found ? value : "");
    }
  }
  for (int id = 1;; ++id) {
    HRSRC key = FindResourceA(module, MAKEINTRESOURCEA(id), "PUBLISHERKEY");
    if (!key) break;
    std::printf("Key%d: %lu bytes\n", id, static_cast<unsigned long>(SizeofResource(module, key)));
  }
  std::printf("Icon: %s\n", FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14)) ? "yes" : "no");
  FreeLibrary(module);
  return 0;
}
