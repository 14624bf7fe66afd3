// profile_cache.cpp: keeps a few parsed profile files, checked against their stamps, and the pins of the loops reading them.
#include "catalogue/profile_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "files/read_bounds.h"
#include "platform/file_system.h"

namespace {

// The wizard reads one catalogue at a time; a few more cover callers that
// alternate between files without letting memory grow with every file seen.
const size_t kMostFilesKept = 4;

struct ParsedFile {
  std::string path;
  int64_t size = 0;
  int64_t stamp = 0;
  ProfileText profile;
};

// Shared, so that a pinned copy outlives its eviction from the kept few.
typedef std::shared_ptr<const ParsedFile> ParsedCopy;

// Most recently used first.
std::vector<ParsedCopy>& Kept() {
  static std::vector<ParsedCopy> kept;
  return kept;
}

void Drop(size_t index) { Kept().erase(Kept().begin() + static_cast<std::ptrdiff_t>(index)); }

struct Pinned {
  const ProfilePin* owner;
  std::string path;
  bool checked;
  ParsedCopy parsed;  // null when checked and the file could not be read
};

// The live pins that hold a path, in the order made; a few at most.
std::vector<Pinned>& Pins() {
  static std::vector<Pinned> pins;
  return pins;
}

Pinned* PinOf(const std::string& filePath) {
  for (Pinned& pin : Pins())
    if (pin.path == filePath) return &pin;
  return nullptr;
}

// The file's parsed copy after checking its stamp; null when it cannot be read.
ParsedCopy CheckedCopyOf(const std::string& filePath) {
  std::vector<ParsedCopy>& kept = Kept();
  size_t index = 0;
  while (index < kept.size() && kept[index]->path != filePath) ++index;

  int64_t size = 0;
  int64_t stamp = 0;
  if (!ReadFileStamp(filePath, &size, &stamp)) {
    if (index < kept.size()) Drop(index);
    return ParsedCopy();
  }
  if (index < kept.size() && kept[index]->size == size && kept[index]->stamp == stamp) {
    if (index != 0) std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(index),
                                kept.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    return kept.front();
  }
  if (index < kept.size()) Drop(index);

  // A catalogue over its bound reads as one that cannot be read: nothing of it is held.
  std::string contents;
  if (ReadWholeFileUpTo(filePath, kMostCatalogueBytes, &contents) != kWholeFileRead) return ParsedCopy();
  std::shared_ptr<ParsedFile> parsed = std::make_shared<ParsedFile>();
  parsed->path = filePath;
  // The stamp from before the read: a change while reading shows at the next lookup.
  parsed->size = size;
  parsed->stamp = stamp;
  parsed->profile = ParseProfileText(std::move(contents));
  kept.insert(kept.begin(), std::move(parsed));
  if (kept.size() > kMostFilesKept) kept.pop_back();
  return kept.front();
}

}  // namespace

const ProfileText* CurrentProfileOf(const std::string& filePath) {
  Pinned* pin = PinOf(filePath);
  if (pin != nullptr && pin->checked) return pin->parsed ? &pin->parsed->profile : nullptr;
  ParsedCopy parsed = CheckedCopyOf(filePath);
  if (pin != nullptr) {
    pin->checked = true;
    pin->parsed = parsed;
  }
  // Held by the kept few (or the pin) when not null.
  return parsed ? &parsed->profile : nullptr;
}

void ForgetParsedProfiles() {
  Kept().clear();
  for (Pinned& pin : Pins()) {
    pin.checked = false;
    pin.parsed.reset();
  }
}

ProfilePin::ProfilePin(const std::string& filePath) {
  if (PinOf(filePath) == nullptr) Pins().push_back(Pinned{this, filePath, false, ParsedCopy()});
}

ProfilePin::~ProfilePin() {
  std::vector<Pinned>& pins = Pins();
  for (size_t i = 0; i < pins.size(); ++i) {
    if (pins[i].owner == this) {
      pins.erase(pins.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}
