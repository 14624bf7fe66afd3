// branding_resources.cpp: makes each branding resource from the branding's texts and files, and sets them among the stub's.
#include "publish/branding_resources.h"

#include <algorithm>

#include "catalogue/catalogue_signature.h"
#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "platform/file_system.h"
#include "publish/bitmap_file.h"
#include "publish/icon_file.h"
#include "publish/string_table.h"
#include "publish/version_resource.h"

namespace {

// A picture or icon file: pictures of a few hundred pixels take well under this.
const int64_t kMostPictureBytes = 16 * 1024 * 1024;
// A public key file is a few hundred bytes.
const int64_t kMostKeyBytes = 64 * 1024;

bool Is(const PeResourceKey& key, uint16_t id) { return key.text.empty() && key.id == id; }
bool Is(const PeResourceKey& key, const std::string& text) { return key.text == text; }

PeResource Numbered(uint16_t type, uint16_t name, const std::string& data) {
  PeResource resource;
  resource.type.id = type;
  resource.name.id = name;
  resource.language = kBrandingLanguage;
  resource.data = data;
  return resource;
}

const PeResource* Find(const std::vector<PeResource>& resources, uint16_t type, uint16_t name) {
  for (const PeResource& resource : resources)
    if (Is(resource.type, type) && Is(resource.name, name)) return &resource;
  return nullptr;
}

class Brander {
 public:
  Brander(const std::vector<PeResource>& stub, const Branding& branding, const std::string& folder,
          std::vector<CatalogueProblem>* problems)
      : stub_(stub), branding_(branding), folder_(folder), problems_(problems), kept_(stub) {}

  std::vector<PeResource> Run() {
    Drop([](const PeResource& r) { return Is(r.type, kResourceString) && Is(r.name, 1); });
    Drop([](const PeResource& r) { return Is(r.type, kResourceVersion) && Is(r.name, 1); });
    Drop([](const PeResource& r) { return Is(r.type, std::string(kPublisherKeyType)); });
    std::vector<std::u16string> texts(1);
    texts.insert(texts.end(), branding_.texts, branding_.texts + kBrandingTextCount);
    added_.push_back(Numbered(kResourceString, 1, StringTableBlock(texts)));
    added_.push_back(Numbered(kResourceVersion, 1, VersionResource(Fields())));
    AddKeys();
    if (!branding_.pictures[0].path.empty()) AddIcon(branding_.pictures[0]);
    for (int i = 1; i < kBrandingPictureCount; ++i)
      if (!branding_.pictures[i].path.empty()) AddBitmap(branding_.pictures[i], kFirstPictureId + i - 1);
    kept_.insert(kept_.end(), added_.begin(), added_.end());
    return kept_;
  }

 private:
  template <typename Test>
  void Drop(Test test) {
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), test), kept_.end());
  }

  void Add(int line, const std::string& text) { problems_->push_back(CatalogueProblem{line, text}); }

  // The file's bytes; false, with the problem added, when it cannot be had.
  bool Read(const BrandingPath& path, int64_t most, std::string* bytes) {
    std::string local = folder_ + ToBackslashes(path.path);
    switch (ReadWholeFileUpTo(local, most, bytes)) {
      case kWholeFileRead:
        return true;
      case kWholeFileTooLarge:
        Add(path.line, path.path + ": larger than " + BoundText(most));
        return false;
      case kWholeFileUnreadable:
        break;
    }
    Add(path.line, path.path + ": cannot be read");
    return false;
  }

  // The block's strings as the wizard's .rc lists them, with the two names of the file the build makes.
  VersionFields Fields() const {
    VersionFields fields;
    const std::u16string* v = branding_.versionFields;
    fields.strings = {{"CompanyName", v[0]},      {"FileDescription", v[2]},   {"FileVersion", v[3]},
                      {"InternalName", u"DARovad"}, {"LegalCopyright", v[5]}, {"OriginalFilename", u"DARovad.exe"},
                      {"ProductName", v[1]},      {"ProductVersion", v[4]}};
    std::copy(branding_.fileVersion, branding_.fileVersion + 4, fields.fileVersion);
    std::copy(branding_.productVersion, branding_.productVersion + 4, fields.productVersion);
    return fields;
  }

  void AddKeys() {
    uint16_t id = 1;
    for (const BrandingPath& path : branding_.keys) {
      std::string text;
      P256PublicKey key;
      if (!Read(path, kMostKeyBytes, &text)) continue;
      if (!ParsePublicKeyText(text, &key)) {
        Add(path.line, path.path + ": not a public key (darovad-publish keygen's .pub)");
        continue;
      }
      PeResource resource = Numbered(0, id++, text);
      resource.type.text = kPublisherKeyType;
      added_.push_back(resource);
    }
  }

  void AddIcon(const BrandingPath& path) {
    std::vector<uint16_t> stubIcons;
    if (const PeResource* group = Find(stub_, kResourceIconGroup, kMainIconId)) stubIcons = IconGroupIds(group->data);
    Drop([&](const PeResource& r) {
      return (Is(r.type, kResourceIconGroup) && Is(r.name, kMainIconId)) ||
             (Is(r.type, kResourceIcon) && r.name.text.empty() &&
              std::find(stubIcons.begin(), stubIcons.end(), r.name.id) != stubIcons.end());
    });
    std::string bytes, why;
    if (!Read(path, kMostPictureBytes, &bytes)) return;
    // The new icons take numbers after those the other icons keep.
    uint16_t first = 1;
    for (const PeResource& r : kept_)
      if (Is(r.type, kResourceIcon) && r.name.text.empty() && r.name.id >= first) first = r.name.id + 1;
    IconFile icon;
    if (!ReadIconFile(bytes, first, &icon, &why) || first + icon.images.size() > 0xFFFF) {
      Add(path.line, path.path + ": " + why);
      return;
    }
    added_.push_back(Numbered(kResourceIconGroup, kMainIconId, icon.group));
    for (size_t i = 0; i < icon.images.size(); ++i)
      added_.push_back(Numbered(kResourceIcon, static_cast<uint16_t>(first + i), icon.images[i]));
  }

  void AddBitmap(const BrandingPath& path, uint16_t id) {
    std::string bytes, why;
    BitmapPicture picture;
    if (!Read(path, kMostPictureBytes, &bytes)) return;
    if (!ReadBitmapFile(bytes, &picture, &why)) return Add(path.line, path.path + ": " + why);
    const PeResource* own = Find(stub_, kResourceBitmap, id);
    int width = 0, height = 0;
    std::string size = std::to_string(picture.width) + " x " + std::to_string(picture.height);
    if (id == kFirstPictureId) {
      if (picture.width > kMostLogoSide || picture.height > kMostLogoSide)
        return Add(path.line, path.path + ": " + size + " pixels, larger than " + std::to_string(kMostLogoSide) +
                                  " on a side");
    } else if (own && DibSize(own->data, &width, &height) && (width != picture.width || height != picture.height)) {
      return Add(path.line, path.path + ": " + size + " pixels; the window draws it at " + std::to_string(width) +
                                " x " + std::to_string(height));
    }
    Drop([&](const PeResource& r) { return Is(r.type, kResourceBitmap) && Is(r.name, id); });
    added_.push_back(Numbered(kResourceBitmap, id, picture.dib));
  }

  const std::vector<PeResource>& stub_;
  const Branding& branding_;
  std::string folder_;
  std::vector<CatalogueProblem>* problems_;
  std::vector<PeResource> kept_, added_;
};

}  // namespace

bool IsDarovadStub(const std::vector<PeResource>& resources) {
  for (const PeResource& r : resources)
    if (Is(r.type, std::string(kStubMarkerType)) && Is(r.name, kStubMarkerId) && r.data == kStubMarkerText)
      return true;
  return false;
}

std::vector<PeResource> BrandedResources(const std::vector<PeResource>& stub, const Branding& branding,
                                         const std::string& folder, std::vector<CatalogueProblem>* problems) {
  return Brander(stub, branding, folder, problems).Run();
}
