// pe_resources_write.cpp: puts a new resource section where the image's old one was, moves the base relocations after it, and fixes the headers that describe them.
#include <algorithm>

#include "publish/little_endian.h"
#include "publish/pe_checksum.h"
#include "publish/pe_image_headers.h"
#include "publish/pe_resource_section.h"
#include "publish/pe_resources.h"

namespace {

const uint32_t kInitializedData = 0x00000040;

bool Fail(const std::string& text, std::string* why) {
  *why = text;
  return false;
}

bool PowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

uint64_t AlignUp(uint64_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// How far the section reaches in memory; a virtual size of 0 means its raw size.
uint64_t VirtualEnd(const PeSection& s) {
  return uint64_t(s.virtualAddress) + (s.virtualSize != 0 ? s.virtualSize : s.rawSize);
}

bool InSection(const PeSection& s, uint32_t rva) { return rva >= s.virtualAddress && rva < VirtualEnd(s); }

// True, with why, when the entry point or a directory other than the
// resources and the relocations reaches the resources' address or beyond:
// all of that is laid out anew, and what lies there now would be lost.
bool PointsPast(const PeImageHeaders& headers, uint32_t resources, std::string* why) {
  if (headers.entryPoint >= resources) return !Fail("the entry point lies in the resources or after them", why);
  for (size_t i = 0; i < headers.directories.size(); ++i) {
    const PeDataDirectory& d = headers.directories[i];
    if (i == kPeResourceDirectory || i == kPeRelocationDirectory || i == kPeCertificateDirectory || d.rva == 0) continue;
    if (uint64_t(d.rva) + d.size > resources)
      return !Fail("data directory " + std::to_string(i) + " reaches into the resources or after them", why);
  }
  return false;
}

// The image's sections in memory order, checked to follow one another without overlap.
bool SectionsInOrder(const PeImageHeaders& headers, std::vector<const PeSection*>* order, std::string* why) {
  for (const PeSection& s : headers.sections) order->push_back(&s);
  std::stable_sort(order->begin(), order->end(),
                   [](const PeSection* a, const PeSection* b) { return a->virtualAddress < b->virtualAddress; });
  for (size_t i = 1; i < order->size(); ++i) {
    if (VirtualEnd(*(*order)[i - 1]) > (*order)[i]->virtualAddress)
      return Fail("the sections " + (*order)[i - 1]->name + " and " + (*order)[i]->name + " overlap", why);
  }
  return true;
}

// True, with why, when a base relocation fixes a pointer at `from` or after
// it (in the resources or the relocations themselves, which the writer
// replaces or moves), or the relocations cannot be walked.
bool RelocationsReach(const std::string& image, const PeImageHeaders& headers, uint32_t from, std::string* why) {
  PeDataDirectory relocations = PeDirectory(headers, kPeRelocationDirectory);
  if (relocations.rva == 0) return false;
  size_t at = 0;
  if (!PeFileOffsetOfRva(headers, image.size(), relocations.rva, relocations.size, &at))
    return !Fail("the base relocations leave their section", why);
  for (size_t end = at + relocations.size; at + 8 <= end;) {
    uint32_t page = GetLe32(image, at), blockSize = GetLe32(image, at + 4);
    if (blockSize < 8 || blockSize > end - at) return !Fail("a block of the base relocations is damaged", why);
    for (size_t e = at + 8; e + 2 <= at + blockSize; e += 2) {
      uint32_t entry = GetLe16(image, e);
      // Type 0 only pads a block.
      if (entry >> 12 != 0 && uint64_t(page) + (entry & 0xFFF) >= from)
        return !Fail("a base relocation fixes a pointer inside the resources or after them", why);
    }
    at += blockSize;
  }
  return false;
}

// What the writer replaces and moves, once it has found that it may.
struct Plan {
  const PeSection* resources = nullptr;
  const PeSection* relocations = nullptr;  // the one section after the resources, if any
  uint64_t sectionsEnd = 0;                // where the last section's data ends in the file
  uint32_t symbols = 0;                    // the symbol table's file offset, 0 for none
};

bool PlanRewrite(const std::string& image, const PeImageHeaders& headers, Plan* plan, std::string* why) {
  if (PeIsSigned(image))
    return Fail("the image is signed: its signature would not survive new resources; brand the unsigned stub, then sign", why);
  if (!PowerOfTwo(headers.fileAlignment) || !PowerOfTwo(headers.sectionAlignment) || headers.fileAlignment > 0x10000 ||
      headers.sectionAlignment > 0x10000000)
    return Fail("the image's section or file alignment is no power of two in range", why);
  // Below a page the loader wants each section's file offset to be its address, which a move would break.
  if (headers.sectionAlignment < 0x1000)
    return Fail("the image's sections are aligned to less than a page, so they cannot move", why);
  std::vector<const PeSection*> order;
  if (!SectionsInOrder(headers, &order, why)) return false;
  PeDataDirectory resourceDirectory = PeDirectory(headers, kPeResourceDirectory);
  size_t at = 0;
  while (at < order.size() && (resourceDirectory.rva == 0 || order[at]->virtualAddress != resourceDirectory.rva)) ++at;
  if (at == order.size()) return Fail("the image has no resource section of its own to replace", why);
  const PeSection& rsrc = *order[at];
  plan->resources = &rsrc;
  if (PointsPast(headers, rsrc.virtualAddress, why)) return false;
  if (rsrc.rawSize == 0 || rsrc.rawOffset < headers.sectionTableEnd || rsrc.rawOffset > image.size() ||
      rsrc.rawSize > image.size() - rsrc.rawOffset)
    return Fail("the resource section's data does not lie in the file after the headers", why);
  PeDataDirectory relocations = PeDirectory(headers, kPeRelocationDirectory);
  for (size_t i = at + 1; i < order.size(); ++i) {
    const PeSection& s = *order[i];
    // Only the base relocations may move: the loader finds them through their directory alone.
    if (relocations.rva == 0 || !InSection(s, relocations.rva))
      return Fail("the section " + s.name + " after the resources is not the base relocations alone, so it cannot move", why);
    if (s.rawSize != 0 && (s.rawOffset < rsrc.rawOffset + rsrc.rawSize || s.rawOffset > image.size() ||
                           s.rawSize > image.size() - s.rawOffset))
      return Fail("the section " + s.name + " does not lie in the file after the resources", why);
    plan->relocations = &s;  // sections do not overlap, so only one can hold the relocations
  }
  if (relocations.rva >= rsrc.virtualAddress && plan->relocations == nullptr)
    return Fail("the base relocations lie in the resource section", why);
  for (const PeSection& s : headers.sections) {
    if (s.rawSize == 0) continue;
    bool moves = &s == &rsrc || &s == plan->relocations;
    if (!moves && uint64_t(s.rawOffset) + s.rawSize > rsrc.rawOffset)
      return Fail("the section " + s.name + " lies in the file after the resources, which it does not follow in memory", why);
    plan->sectionsEnd = std::max(plan->sectionsEnd, uint64_t(s.rawOffset) + s.rawSize);
  }
  if (RelocationsReach(image, headers, rsrc.virtualAddress, why)) return false;
  plan->symbols = GetLe32(image, headers.fileHeaderAt + kPeSymbolTableAt);
  if (plan->symbols != 0 && plan->symbols >= rsrc.rawOffset && plan->symbols < plan->sectionsEnd)
    return Fail("the image's symbol table lies among the sections that would move", why);
  if (plan->symbols > image.size()) return Fail("the image's symbol table lies beyond the file", why);
  return true;
}

}  // namespace

bool WritePeResources(const std::string& image, const std::vector<PeResource>& resources, std::string* out,
                      std::string* why) {
  PeImageHeaders headers;
  Plan plan;
  std::string section;
  if (!ReadPeImageHeaders(image, &headers, why) || !PlanRewrite(image, headers, &plan, why) ||
      !LayOutResourceSection(resources, plan.resources->virtualAddress, &section, why))
    return false;
  const PeSection& rsrc = *plan.resources;
  uint64_t rawSize = AlignUp(section.size(), headers.fileAlignment);
  std::string result = image.substr(0, rsrc.rawOffset);
  result += section;
  result.resize(static_cast<size_t>(rsrc.rawOffset + rawSize), '\0');
  PutLe32(&result, rsrc.headerAt + kPeSectionVirtualSizeAt, static_cast<uint32_t>(section.size()));
  PutLe32(&result, rsrc.headerAt + kPeSectionRawSizeAt, static_cast<uint32_t>(rawSize));
  uint64_t imageEnd = AlignUp(uint64_t(rsrc.virtualAddress) + section.size(), headers.sectionAlignment);
  if (const PeSection* s = plan.relocations) {
    uint64_t address = imageEnd;
    uint64_t rawOffset = s->rawSize == 0 ? 0 : AlignUp(result.size(), headers.fileAlignment);
    uint64_t end = address + (VirtualEnd(*s) - s->virtualAddress);
    if (end > 0xFFFFFFFFu || rawOffset + s->rawSize > 0xFFFFFFFFu) return Fail("the image would grow past 4 GiB", why);
    uint32_t relocations = PeDirectory(headers, kPeRelocationDirectory).rva;
    PutLe32(&result, headers.directoriesAt + kPeRelocationDirectory * 8,
            static_cast<uint32_t>(relocations - s->virtualAddress + address));
    PutLe32(&result, s->headerAt + kPeSectionVirtualAddressAt, static_cast<uint32_t>(address));
    PutLe32(&result, s->headerAt + kPeSectionRawOffsetAt, static_cast<uint32_t>(rawOffset));
    if (s->rawSize != 0) {
      result.resize(static_cast<size_t>(rawOffset), '\0');
      result.append(image, s->rawOffset, s->rawSize);
    }
    imageEnd = AlignUp(end, headers.sectionAlignment);
  }
  if (imageEnd > 0xFFFFFFFFu) return Fail("the image would grow past 4 GiB", why);
  // What follows the sections in the file (a symbol table, appended data) follows them still.
  uint64_t shift = result.size() - plan.sectionsEnd;
  if (plan.sectionsEnd < image.size()) result.append(image, static_cast<size_t>(plan.sectionsEnd), std::string::npos);
  if (plan.symbols != 0 && plan.symbols >= plan.sectionsEnd)
    PutLe32(&result, headers.fileHeaderAt + kPeSymbolTableAt, static_cast<uint32_t>(plan.symbols + shift));

  size_t optional = headers.optionalHeaderAt;
  PutLe32(&result, headers.directoriesAt + kPeResourceDirectory * 8 + 4, static_cast<uint32_t>(section.size()));
  PutLe32(&result, optional + kPeSizeOfImageAt, static_cast<uint32_t>(imageEnd));
  if (rsrc.characteristics & kInitializedData) {
    uint32_t initialized = GetLe32(image, optional + kPeSizeOfInitializedDataAt);
    PutLe32(&result, optional + kPeSizeOfInitializedDataAt, initialized - rsrc.rawSize + static_cast<uint32_t>(rawSize));
  }
  PutLe32(&result, optional + kPeCheckSumAt, PeChecksum(result, optional + kPeCheckSumAt));
  *out = std::move(result);
  return true;
}
