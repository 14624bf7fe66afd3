// brand_command.cpp: darovad-publish brand: a stub's resources branded from a branding file, written whole beside OUT and renamed onto it.
#include <algorithm>

#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "platform/file_system.h"
#include "publish/branding_file.h"
#include "publish/branding_resources.h"
#include "publish/pe_resources.h"
#include "publish/publish_commands.h"

namespace {

// A branding file is a page of text.
const int64_t kMostBrandingBytes = 1024 * 1024;
// The stub is a few MiB.
const int64_t kMostStubBytes = 64 * 1024 * 1024;

bool ReadBounded(const std::string& path, int64_t most, std::string* bytes, std::string* err) {
  WholeFileRead read = ReadWholeFileUpTo(path, most, bytes);
  if (read == kWholeFileRead) return true;
  *err += path + (read == kWholeFileTooLarge ? ": larger than " + BoundText(most) + "\n" : ": cannot be read\n");
  return false;
}

// What keeps the stub from being branded; "" when nothing does.
std::string StubProblem(const std::string& image, std::vector<PeResource>* resources) {
  std::string why;
  if (PeIsSigned(image)) return "signed already: brand the unsigned stub, then sign what comes out";
  if (!ReadPeResources(image, resources, &why)) return "not a DARovad stub: " + why;
  if (!IsDarovadStub(*resources)) return "not a DARovad stub: it carries no stub mark";
  return std::string();
}

// Writes the bytes under a new name beside path, then puts them in its place;
// a failure leaves nothing new behind.
bool WriteInPlace(const std::string& path, const std::string& bytes) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = path + ".~darovad-publish-" + std::to_string(attempt) + ".tmp";
    bool written = false;
    {
      FileOwner file(OpenFileHandle(temporary, kCreateNew, kShareNone));
      if (!file.IsOpen()) {
        if (FileExists(temporary)) continue;
        return false;
      }
      written = WriteFileAt(file.get(), 0, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    bool placed = written && (!FileExists(path) || DeleteOneFile(path)) && MoveOneFile(temporary, path);
    if (!placed) DeleteOneFile(temporary);
    return placed;
  }
  return false;
}

}  // namespace

int BrandCommand(const std::string& stubPath, const std::string& brandingPath, const std::string& outPath,
                 std::string* out, std::string* err) {
  std::string brandingText, image;
  if (!ReadBounded(brandingPath, kMostBrandingBytes, &brandingText, err)) return 1;
  if (!ReadBounded(stubPath, kMostStubBytes, &image, err)) return 1;
  Branding branding;
  std::vector<CatalogueProblem> problems = ReadBranding(brandingText, &branding);
  std::vector<PeResource> resources;
  std::string stubProblem = StubProblem(image, &resources);
  if (!stubProblem.empty()) *err += stubPath + ": " + stubProblem + "\n";
  std::string folder = DirectoryPart(ToBackslashes(brandingPath));
  if (stubProblem.empty()) resources = BrandedResources(resources, branding, folder, &problems);
  std::stable_sort(problems.begin(), problems.end(),
                   [](const CatalogueProblem& a, const CatalogueProblem& b) { return a.line < b.line; });
  for (const CatalogueProblem& problem : problems)
    *err += brandingPath + ":" + std::to_string(problem.line) + ": " + problem.text + "\n";
  if (!stubProblem.empty() || !problems.empty()) return 1;

  std::string branded, why;
  if (!WritePeResources(image, resources, &branded, &why)) {
    *err += stubPath + ": cannot take the branding: " + why + "\n";
    return 1;
  }
  if (!WriteInPlace(outPath, branded)) {
    *err += outPath + ": cannot be written\n";
    return 1;
  }
  *out += outPath + ": branded from " + brandingPath + ", " + std::to_string(branding.keys.size()) +
          " publisher key" + (branding.keys.size() == 1 ? "" : "s") + "\n";
  return 0;
}
