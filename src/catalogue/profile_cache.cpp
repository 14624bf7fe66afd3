// profile_cache.cpp: keeps a few parsed profile files, checked against their stamps.
#include "catalogue/profile_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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

// Most recently used first.
std::vector<std::unique_ptr<ParsedFile>>& Kept() {
  static std::vector<std::unique_ptr<ParsedFile>> kept;
  return kept;
}

void Drop(size_t index) { Kept().erase(Kept().begin() + static_cast<std::ptrdiff_t>(index)); }

}  // namespace

const ProfileText* CurrentProfileOf(const std::string& filePath) {
  std::vector<std::unique_ptr<ParsedFile>>& kept = Kept();
  size_t index = 0;
  while (index < kept.size() && kept[index]->path != filePath) ++index;

  int64_t size = 0;
  int64_t stamp = 0;
  if (!ReadFileStamp(filePath, &size, &stamp)) {
    if (index < kept.size()) Drop(index);
    return nullptr;
  }
  if (index < kept.size() && kept[index]->size == size && kept[index]->stamp == stamp) {
    if (index != 0) std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(index),
                                kept.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    return &kept.front()->profile;
  }
  if (index < kept.size()) Drop(index);

  std::string contents;
  if (!ReadWholeFile(filePath, &contents)) return nullptr;
  std::unique_ptr<ParsedFile> parsed(new ParsedFile);
  parsed->path = filePath;
  // The stamp from before the read: a change while reading shows at the next lookup.
  parsed->size = size;
  parsed->stamp = stamp;
  parsed->profile = ParseProfileText(contents);
  kept.insert(kept.begin(), std::move(parsed));
  if (kept.size() > kMostFilesKept) kept.pop_back();
  return &kept.front()->profile;
}

void ForgetParsedProfiles() { Kept().clear(); }
