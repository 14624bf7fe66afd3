// branding_readers_fuzz.cpp: any bytes through the publisher's tool's readers of a branding file, a .bmp, an .ico, a version resource and a string table block; what they give back writes and reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "publish/bitmap_file.h"
#include "publish/branding_file.h"
#include "publish/icon_file.h"
#include "publish/string_table.h"
#include "publish/utf16_text.h"
#include "publish/version_resource.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string why;
  switch (data[0] % 6) {
    case 0: {
      Branding branding;
      for (const CatalogueProblem& problem : ReadBranding(bytes, &branding)) Check(!problem.text.empty());
      break;
    }
    case 1: {
      BitmapPicture picture;
      if (ReadBitmapFile(bytes, &picture, &why)) {
        int width = 0, height = 0;
        Check(DibSize(picture.dib, &width, &height) && width == picture.width && height == picture.height);
        Check(picture.dib.size() <= bytes.size());
      } else {
        Check(!why.empty());
      }
      break;
    }
    case 2: {
      IconFile icon;
      if (ReadIconFile(bytes, 7, &icon, &why)) {
        std::vector<uint16_t> ids = IconGroupIds(icon.group);
        Check(ids.size() == icon.images.size() && !ids.empty() && ids[0] == 7);
      } else {
        Check(!why.empty());
      }
      break;
    }
    case 3: {
      VersionFields fields;
      if (ReadVersionResource(bytes, &fields)) {
        VersionFields again;
        std::string written = VersionResource(fields);
        Check(ReadVersionResource(written, &again) && again.strings == fields.strings);
        Check(VersionResource(again) == written);
      }
      break;
    }
    case 4: {
      std::vector<std::u16string> texts;
      if (ReadStringTableBlock(bytes, &texts)) {
        std::vector<std::u16string> again;
        Check(texts.size() == 16 && ReadStringTableBlock(StringTableBlock(texts), &again) && again == texts);
      }
      break;
    }
    default: {
      std::u16string text;
      if (Utf16OfUtf8(bytes, &text)) Check(Utf8OfUtf16(text) == bytes);
      AllInWindows1252(text);
    }
  }
  return 0;
}
