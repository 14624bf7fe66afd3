// branding_file.cpp: reads the branding file by the catalogue's line rules and checks each value as the wizard will use it.
#include "publish/branding_file.h"

#include <algorithm>

#include "publish/branding_text_checks.h"
#include "publish/catalogue_lines.h"
#include "publish/utf16_text.h"
#include "text/text_helpers.h"

const char* const kBrandingTextKeys[kBrandingTextCount] = {
    "ProductFamily", "WebTitle",      "WebUrl",         "MailTitle",        "MailContact",
    "BaseUrl",       "DefaultFolder", "StartMenuGroup", "UserRegistryRoot", "MachineRegistryRoot"};
const char* const kVersionFieldKeys[kVersionFieldCount] = {"CompanyName", "ProductName",    "FileDescription",
                                                           "FileVersion", "ProductVersion", "LegalCopyright"};
const char* const kBrandingPictureKeys[kBrandingPictureCount] = {"Icon",       "Logo",         "ButtonUp",
                                                                 "ButtonDown", "ProgressBack", "ProgressFill"};

namespace {

const char* const kSections[] = {"Texts", "Version", "Pictures", "Keys"};
const int kMostKeys = 64;

int IndexOf(const char* const* names, int count, const std::string& name) {
  for (int i = 0; i < count; ++i)
    if (EqualNoCase(names[i], name)) return i;
  return -1;
}

// The number of a key "KeyN" (N from 1, no leading zero), or 0.
int KeyNumber(const std::string& key) {
  if (!EqualNoCase(key.substr(0, 3), "Key")) return 0;
  std::string digits = key.substr(3);
  if (!AllDigits(digits) || digits[0] == '0' || digits.size() > 2) return 0;
  int number = std::stoi(digits);
  return number <= kMostKeys ? number : 0;
}

class BrandingReader {
 public:
  BrandingReader(const std::string& text, Branding* branding) : lines_(text), branding_(branding) {}

  std::vector<CatalogueProblem> Run() {
    for (const CatalogueLine& line : lines_.Lines()) ReadLine(line);
    CheckPresent(0, kBrandingTextKeys, kBrandingTextCount);
    CheckPresent(1, kVersionFieldKeys, kVersionFieldCount);
    CollectKeys();
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const CatalogueProblem& a, const CatalogueProblem& b) { return a.line < b.line; });
    return problems_;
  }

 private:
  void Add(int line, const std::string& text) { problems_.push_back(CatalogueProblem{line, text}); }

  void ReadLine(const CatalogueLine& line) {
    std::string raw = TrimBlanks(lines_.Text().substr(line.start, line.end - line.start));
    if (raw.empty() || raw[0] == ';') return;
    if (line.isSection) {
      section_ = -1;
      int index = IndexOf(kSections, 4, line.name);
      if (index < 0) {
        Add(line.number, "[" + line.name + "]: no such section");
      } else if (sectionLines_[index] != 0) {
        Add(line.number, "[" + line.name + "]: the section is given twice");
      } else {
        section_ = index;
        sectionLines_[index] = line.number;
      }
      inSkippedSection_ = section_ < 0;
      return;
    }
    if (line.valueStart == 0) {
      Add(line.number, "\"" + raw + "\" is neither a [section] nor a key=value line");
      return;
    }
    if (inSkippedSection_) return;
    if (section_ < 0) {
      Add(line.number, line.name + ": outside any section");
      return;
    }
    if (!line.counts) {
      Add(line.number, line.name + ": given twice in [" + std::string(kSections[section_]) + "]");
      return;
    }
    if (line.value.empty()) {
      Add(line.number, line.name + ": empty");
      return;
    }
    switch (section_) {
      case 0:
        ReadText(line);
        break;
      case 1:
        ReadVersionField(line);
        break;
      case 2:
        ReadPicture(line);
        break;
      default:
        ReadKey(line);
    }
  }

  // The value in UTF-16 within the wizard's buffer; false, with the problem added, when it is not.
  bool ReadShownText(const CatalogueLine& line, std::u16string* text) {
    if (!Utf16OfUtf8(line.value, text)) {
      Add(line.number, line.name + ": not UTF-8 text");
    } else if (!AllInWindows1252(*text)) {
      Add(line.number, line.name + ": holds characters the wizard cannot show (only those of Windows-1252)");
    } else if (text->size() > kMostBrandingText) {
      Add(line.number, line.name + ": longer than " + std::to_string(kMostBrandingText) + " characters");
    } else {
      return true;
    }
    return false;
  }

  void ReadText(const CatalogueLine& line) {
    int index = IndexOf(kBrandingTextKeys, kBrandingTextCount, line.name);
    if (index < 0) return Add(line.number, line.name + ": no such key in [Texts]");
    std::u16string text;
    if (!ReadShownText(line, &text)) return;
    std::string problem = BrandingTextProblem(index, line.value);
    if (!problem.empty()) return Add(line.number, line.name + ": " + problem);
    branding_->texts[index] = text;
  }

  void ReadVersionField(const CatalogueLine& line) {
    int index = IndexOf(kVersionFieldKeys, kVersionFieldCount, line.name);
    if (index < 0) return Add(line.number, line.name + ": no such key in [Version]");
    std::u16string text;
    if (!ReadShownText(line, &text)) return;
    if (index == kFileVersionField || index == kProductVersionField) {
      uint16_t* parts = index == kFileVersionField ? branding_->fileVersion : branding_->productVersion;
      if (!ReadFourPartVersion(line.value, parts))
        return Add(line.number, line.name + ": \"" + line.value + "\" is no version a.b.c.d of numbers 0 to 65535");
    }
    branding_->versionFields[index] = text;
  }

  bool PathProblem(const CatalogueLine& line) {
    const std::string& path = line.value;
    if (path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos) {
      Add(line.number, line.name + ": \"" + path + "\" is not a path relative to the branding file's folder");
      return true;
    }
    return false;
  }

  void ReadPicture(const CatalogueLine& line) {
    int index = IndexOf(kBrandingPictureKeys, kBrandingPictureCount, line.name);
    if (index < 0) return Add(line.number, line.name + ": no such key in [Pictures]");
    if (!PathProblem(line)) branding_->pictures[index] = BrandingPath{line.value, line.number};
  }

  void ReadKey(const CatalogueLine& line) {
    int number = KeyNumber(line.name);
    if (number == 0)
      return Add(line.number, line.name + ": no such key in [Keys] (Key1 to Key" + std::to_string(kMostKeys) + ")");
    if (!PathProblem(line)) keys_.push_back(std::make_pair(number, BrandingPath{line.value, line.number}));
  }

  void CheckPresent(int section, const char* const* keys, int count) {
    const CatalogueSection* found = sectionLines_[section] ? lines_.FindSection(kSections[section]) : nullptr;
    if (!found) return Add(0, "[" + std::string(kSections[section]) + "]: missing");
    for (int i = 0; i < count; ++i)
      if (!lines_.Find(kSections[section], keys[i])) Add(found->line, std::string(keys[i]) + ": missing");
  }

  // The keys are numbered from 1 without a gap, as the wizard's build numbers them.
  void CollectKeys() {
    std::sort(keys_.begin(), keys_.end(),
              [](const std::pair<int, BrandingPath>& a, const std::pair<int, BrandingPath>& b) {
                return a.first < b.first;
              });
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i].first != static_cast<int>(i) + 1) {
        Add(keys_[i].second.line, "Key" + std::to_string(keys_[i].first) + ": Key" + std::to_string(i + 1) +
                                      " is missing: keys are numbered from 1 without a gap");
        return;
      }
      branding_->keys.push_back(keys_[i].second);
    }
  }

  CatalogueText lines_;
  Branding* branding_;
  std::vector<CatalogueProblem> problems_;
  int section_ = -1;
  bool inSkippedSection_ = false;
  int sectionLines_[4] = {0, 0, 0, 0};
  std::vector<std::pair<int, BrandingPath>> keys_;
};

}  // namespace

bool ReadFourPartVersion(const std::string& text, uint16_t parts[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t dot = text.find('.', start);
    if ((dot == std::string::npos) != (i == 3)) return false;
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!AllDigits(part) || part.size() > 5 || std::stoi(part) > 65535) return false;
    parts[i] = static_cast<uint16_t>(std::stoi(part));
    start = dot + 1;
  }
  return true;
}

std::vector<CatalogueProblem> ReadBranding(const std::string& text, Branding* branding) {
  return BrandingReader(text, branding).Run();
}
