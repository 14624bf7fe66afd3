// pe_rewrite_check.cpp: darovad-publish's resource writer on a real program under Wine: the loader's resource calls must find what it wrote.
//
//   pe_rewrite_check brand STUB OUT     a new string table block, an extra bitmap, a changed set of publisher keys
//   pe_rewrite_check string EXE OUT TEXT    string 1 of EXE replaced by TEXT
//   pe_rewrite_check relocated DLL OUT  the DLL's string replaced, the copy loaded beside the original, so moved
//   pe_rewrite_check refuses SIGNED     the writer refuses a signed image
// Exit 0 when every check held; each failed check prints a line.
#include <windows.h>
#include <imagehlp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "forms/resource_ids.h"
#include "publish/little_endian.h"
#include "publish/pe_image_headers.h"
#include "publish/pe_resources.h"

namespace {

int failures = 0;

void Check(bool held, const std::string& what) {
  if (held) return;
  std::printf("FAIL: %s\n", what.c_str());
  ++failures;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

bool Before(const PeResource& a, const PeResource& b) {
  return std::tie(a.type.text, a.type.id, a.name.text, a.name.id, a.language) <
         std::tie(b.type.text, b.type.id, b.name.text, b.name.id, b.language);
}

bool SameLists(std::vector<PeResource> a, std::vector<PeResource> b) {
  std::sort(a.begin(), a.end(), Before);
  std::sort(b.begin(), b.end(), Before);
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const PeResource& x, const PeResource& y) {
           return !Before(x, y) && !Before(y, x) && x.codePage == y.codePage && x.data == y.data;
         });
}

PeResource* Find(std::vector<PeResource>* list, uint16_t type, uint16_t id) {
  for (PeResource& r : *list)
    if (r.type.text.empty() && r.type.id == type && r.name.text.empty() && r.name.id == id) return &r;
  return nullptr;
}

// A string table block: sixteen counted UTF-16 texts; ASCII is all this test needs.
std::vector<std::string> BlockTexts(const std::string& block) {
  std::vector<std::string> texts;
  for (size_t at = 0; texts.size() < 16 && at + 2 <= block.size();) {
    size_t length = static_cast<unsigned char>(block[at]) | static_cast<unsigned char>(block[at + 1]) << 8;
    std::string text;
    for (size_t i = 0; i < length && at + 4 + 2 * i <= block.size(); ++i) text += block[at + 2 + 2 * i];
    texts.push_back(text);
    at += 2 + 2 * length;
  }
  return texts;
}

std::string BlockOf(const std::vector<std::string>& texts) {
  std::string block;
  for (const std::string& text : texts) {
    block += static_cast<char>(text.size() & 0xFF), block += static_cast<char>(text.size() >> 8);
    for (char c : text) block += c, block += '\0';
  }
  return block;
}

std::string LoadedString(HMODULE module, UINT id) {
  char text[512];
  int length = LoadStringA(module, id, text, sizeof text);
  return length > 0 ? std::string(text, length) : std::string();
}

std::string LoadedResource(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return "(none)";
  HGLOBAL loaded = LoadResource(module, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  return bytes ? std::string(bytes, SizeofResource(module, found)) : "(none)";
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<unsigned>*>(names)->push_back(LOWORD(name));
  return TRUE;
}

PeResource Key(uint16_t id, const std::string& text) {
  PeResource r;
  r.type.text = PUBLISHER_KEY_TYPE, r.name.id = id, r.language = 0x409, r.data = text;
  return r;
}

// Every pointer the relocations of the image name holds, in the loaded
// module, its file value moved by as much as the module was.
void CheckRelocated(HMODULE module, const std::string& image) {
  PeImageHeaders headers;
  std::string why;
  PeDataDirectory relocations;
  size_t at = 0;
  Check(ReadPeImageHeaders(image, &headers, &why) &&
            (relocations = PeDirectory(headers, kPeRelocationDirectory)).rva != 0 &&
            PeFileOffsetOfRva(headers, image.size(), relocations.rva, relocations.size, &at),
        "the result's relocations: " + why);
  const char* base = reinterpret_cast<const char*>(module);
  uint32_t preferred = GetLe32(image, headers.optionalHeaderAt + 28);
  uint32_t moved = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base)) - preferred;
  Check(moved != 0, "the module was loaded at its preferred base, so it was not moved");
  size_t fixed = 0, wrong = 0;
  for (size_t end = at + relocations.size; at + 8 <= end;) {
    uint32_t page = GetLe32(image, at), blockSize = GetLe32(image, at + 4);
    if (blockSize < 8) break;
    for (size_t e = at + 8; e + 2 <= at + blockSize; e += 2) {
      uint32_t entry = GetLe16(image, e);
      if (entry >> 12 != 3) continue;  // IMAGE_REL_BASED_HIGHLOW, all a 32-bit image needs
      uint32_t rva = page + (entry & 0xFFF);
      size_t offset = 0;
      if (!PeFileOffsetOfRva(headers, image.size(), rva, 4, &offset)) continue;
      uint32_t inMemory = 0;
      std::memcpy(&inMemory, base + rva, 4);
      ++fixed;
      wrong += inMemory != GetLe32(image, offset) + moved ? 1 : 0;
    }
    at += blockSize;
  }
  Check(fixed > 0 && wrong == 0,
        std::to_string(wrong) + " of " + std::to_string(fixed) + " relocated pointers do not hold their moved value");
}

int Brand(const std::string& stubPath, const std::string& outPath) {
  std::string stub = ReadFile(stubPath), why;
  std::vector<PeResource> list;
  if (!ReadPeResources(stub, &list, &why)) return std::printf("FAIL: the stub's resources: %s\n", why.c_str()), 1;
  PeResource* strings = Find(&list, kResourceString, 1);
  PeResource* logo = Find(&list, kResourceBitmap, IDB_LOGO);
  if (!strings || !logo) return std::printf("FAIL: the stub has no string block 1 or logo\n"), 1;
  std::vector<std::string> texts = BlockTexts(strings->data);
  texts.resize(16);
  std::string oldWebTitle = texts[IDS_WEB_TITLE];
  texts[IDS_PRODUCT_FAMILY] = "Acme Tools";
  texts[IDS_WEB_URL] = "https://acme.example/tools/";
  strings->data = BlockOf(texts);
  // Copies: the pushes below may move the list, and the pointers with it.
  const std::string logoData = logo->data;
  PeResource picture = *logo;
  picture.name.id = 199;
  std::reverse(picture.data.begin() + 40, picture.data.end());  // after its info header, so that it differs from the logo
  list.push_back(picture);
  for (uint16_t id = 1; id <= 3; ++id) list.push_back(Key(id, "key " + std::to_string(id)));

  std::string middle;
  if (!WritePeResources(stub, list, &middle, &why)) return std::printf("FAIL: the first write: %s\n", why.c_str()), 1;
  // Branded again: key 1 replaced and key 3 gone.
  std::vector<PeResource> second;
  Check(ReadPeResources(middle, &second, &why) && SameLists(second, list), "the first write reads back: " + why);
  second.erase(std::remove_if(second.begin(), second.end(),
                              [](const PeResource& r) { return r.type.text == PUBLISHER_KEY_TYPE; }),
               second.end());
  second.push_back(Key(1, "the new first key"));
  second.push_back(Key(2, "key 2"));
  std::string out;
  if (!WritePeResources(middle, second, &out, &why)) return std::printf("FAIL: the second write: %s\n", why.c_str()), 1;
  std::vector<PeResource> read;
  Check(ReadPeResources(out, &read, &why) && SameLists(read, second), "the second write reads back: " + why);
  if (!WriteFile(outPath, out)) return std::printf("FAIL: cannot write %s\n", outPath.c_str()), 1;

  HMODULE module = LoadLibraryExA(outPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return std::printf("FAIL: the loader refuses the result (%lu)\n", GetLastError()), 1;
  Check(LoadedString(module, IDS_PRODUCT_FAMILY) == "Acme Tools", "string 1: " + LoadedString(module, 1));
  Check(LoadedString(module, IDS_WEB_URL) == "https://acme.example/tools/", "string 3: " + LoadedString(module, 3));
  Check(LoadedString(module, IDS_WEB_TITLE) == oldWebTitle, "string 2 kept: " + LoadedString(module, 2));
  Check(LoadedResource(module, MAKEINTRESOURCEA(199), MAKEINTRESOURCEA(kResourceBitmap)) == picture.data,
        "the new bitmap");
  Check(LoadedResource(module, MAKEINTRESOURCEA(IDB_LOGO), MAKEINTRESOURCEA(kResourceBitmap)) == logoData,
        "the logo kept");
  std::vector<unsigned> keys;
  EnumResourceNamesA(module, PUBLISHER_KEY_TYPE, CollectName, reinterpret_cast<LONG_PTR>(&keys));
  Check(keys == std::vector<unsigned>({1, 2}), "publisher keys 1 and 2 only: " + std::to_string(keys.size()) + " keys");
  Check(LoadedResource(module, MAKEINTRESOURCEA(1), PUBLISHER_KEY_TYPE) == "the new first key", "key 1 replaced");
  Check(LoadedResource(module, MAKEINTRESOURCEA(2), PUBLISHER_KEY_TYPE) == "key 2", "key 2 kept");
  FreeLibrary(module);

  DWORD inHeader = 0, computed = 0;
  Check(MapFileAndCheckSumA(outPath.c_str(), &inHeader, &computed) == CHECKSUM_SUCCESS && inHeader == computed,
        "the header's checksum is the image's: " + std::to_string(inHeader) + " " + std::to_string(computed));

  // How long one write of the stub takes: the median of 21.
  std::vector<double> ms;
  for (int i = 0; i < 21; ++i) {
    auto start = std::chrono::steady_clock::now();
    WritePeResources(stub, list, &middle, &why);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("a write of the %u-byte stub takes %.2f ms (median of 21, fastest %.2f)\n",
              static_cast<unsigned>(stub.size()), ms[10], ms[0]);
  return failures == 0 ? 0 : 1;
}

int ReplaceString(const std::string& exePath, const std::string& outPath, const std::string& text) {
  std::string exe = ReadFile(exePath), why, out;
  std::vector<PeResource> list;
  if (!ReadPeResources(exe, &list, &why)) return std::printf("FAIL: %s\n", why.c_str()), 1;
  PeResource* strings = Find(&list, kResourceString, 1);
  if (!strings) return std::printf("FAIL: no string block 1\n"), 1;
  std::vector<std::string> texts = BlockTexts(strings->data);
  texts.resize(16);
  texts[1] = text;
  strings->data = BlockOf(texts);
  if (!WritePeResources(exe, list, &out, &why)) return std::printf("FAIL: %s\n", why.c_str()), 1;
  return WriteFile(outPath, out) ? 0 : 1;
}

// The DLL branded, then loaded beside its original: the copy must be moved
// through the relocations the writer moved, and its code must run there.
int Relocated(const std::string& dllPath, const std::string& outPath) {
  if (ReplaceString(dllPath, outPath, "moved and branded") != 0) return 1;
  // Data enough to push the relocations pages further on.
  std::string dll = ReadFile(dllPath), branded = ReadFile(outPath), grown, why;
  std::vector<PeResource> list;
  PeResource filler;
  filler.type.id = 10, filler.name.id = 1, filler.data.assign(0x3456, 'F');
  Check(ReadPeResources(branded, &list, &why), "the branded DLL reads back: " + why);
  list.push_back(filler);
  if (!WritePeResources(branded, list, &grown, &why) || !WriteFile(outPath, grown))
    return std::printf("FAIL: the grown DLL: %s\n", why.c_str()), 1;
  PeImageHeaders before, after;
  Check(ReadPeImageHeaders(dll, &before, &why) && ReadPeImageHeaders(grown, &after, &why) &&
            PeDirectory(after, kPeRelocationDirectory).rva >= PeDirectory(before, kPeRelocationDirectory).rva + 0x3000,
        "the relocations moved on: " + why);
  HMODULE original = LoadLibraryA(dllPath.c_str());
  HMODULE copy = LoadLibraryA(outPath.c_str());
  if (!original || !copy) return std::printf("FAIL: the loader refuses the DLL or its copy (%lu)\n", GetLastError()), 1;
  CheckRelocated(copy, ReadFile(outPath));
  typedef const char* (*GreetingCall)();
  GreetingCall greeting = reinterpret_cast<GreetingCall>(reinterpret_cast<void*>(GetProcAddress(copy, "Greeting")));
  Check(greeting && std::string(greeting()) == "greetings from a moved copy", "the moved copy's code runs");
  Check(LoadedString(copy, 1) == "moved and branded", "the moved copy's string: " + LoadedString(copy, 1));
  Check(LoadedString(original, 1) == "as built", "the original's string: " + LoadedString(original, 1));
  return failures == 0 ? 0 : 1;
}

int Refuses(const std::string& signedPath) {
  std::string image = ReadFile(signedPath), out, why;
  std::vector<PeResource> list;
  Check(PeIsSigned(image), "the signed image is seen as signed");
  Check(ReadPeResources(image, &list, &why) && !list.empty(), "a signed image's resources read: " + why);
  Check(!WritePeResources(image, list, &out, &why) && why.find("signed") != std::string::npos,
        "the writer refuses a signed image: " + why);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "brand" && argc == 4) return Brand(argv[2], argv[3]);
  if (mode == "string" && argc == 5) return ReplaceString(argv[2], argv[3], argv[4]);
  if (mode == "refuses" && argc == 3) return Refuses(argv[2]);
  if (mode == "relocated" && argc == 4) return Relocated(argv[2], argv[3]);
  std::printf("usage: pe_rewrite_check brand STUB OUT | string EXE OUT TEXT | relocated DLL OUT | refuses SIGNED\n");
  return 2;
}
