// resources_test.cpp: what the built DARovad.exe carries: the branding texts, pictures, icon, version.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/resource_ids.h"
#include "e2e/robot.h"

namespace {

// Each test opens the built program beside the test binary as a data file, pulls one kind of
// resource out of it and compares it with fixed expectations. SetUp loads the module before each
// test and TearDown releases it afterwards, so pointers into its resources are good only within
// one test. The string, picture, icon and manifest tests read through that module handle. The
// version test passes the file's path instead, because the version functions take a file name and
// fill a buffer of the caller's.
class ProductResources : public testing::Test {
 protected:
  void SetUp() override {
    path_ = OwnFolder() + "DARovad.exe";
    // As data only: nothing of the program runs.
    module_ = LoadLibraryExA(path_.c_str(), 0, LOAD_LIBRARY_AS_DATAFILE);
    // A fatal failure here makes the framework skip the test body, so the tests use module_
    // without checking it; TearDown still runs, hence its own check.
    ASSERT_TRUE(module_) << path_;
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  // LoadStringA returns the length without the terminator, and 0 for an id that is not in the
  // table, so a missing string comes back as "" and fails a comparison with real text.
  std::string String(int id) {
    char buffer[1024];
    int length = LoadStringA(module_, id, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, length) : std::string();
  }

  // The query result points into block, so it is copied out; a name that is absent gives "".
  std::string VersionString(const std::vector<char>& block, const std::string& name) {
    char* text = 0;
    UINT length = 0;
    // The sub-block is named by language and code page in hex: 0409 is US English and 04E4 is
    // 1252. Strings stored under another pair are not found.
    std::string query = "\\StringFileInfo\\040904E4\\" + name;
    if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) ||
        !text)
      return std::string();
    return std::string(text);
  }

  std::string path_;
  HMODULE module_ = 0;
};

TEST_F(ProductResources, DemoBrandingFillsTheStringTable) {
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {IDS_PRODUCT_FAMILY, "Brightwater Software"},
      {IDS_WEB_TITLE, "Brightwater's Harbour"},
      {IDS_WEB_URL, "http://www.brightwater.example/"},
      {IDS_MAIL_TITLE, "E-mail:"},
      {IDS_MAIL_CONTACT, "Brightwater Support <support@brightwater.example>"},
      {IDS_BASE_URL, "http://127.0.0.1:8321"},
      {IDS_DEFAULT_FOLDER, "Brightwater Software"},
      {IDS_START_MENU_GROUP, "Brightwater Software"},
      {IDS_USER_REGISTRY_ROOT, "HKEY_CURRENT_USER\\Software\\Brightwater\\"},
      {IDS_MACHINE_REGISTRY_ROOT, "HKEY_LOCAL_MACHINE\\Software\\Brightwater\\"},
  };
  for (const auto& entry : cases) {
    // The checks of every row share the same lines, so the trace puts the id into a failure
    // message.
    SCOPED_TRACE(entry.id);
    EXPECT_EQ(entry.text, String(entry.id));
  }
}

TEST_F(ProductResources, PicturesHaveTheirDesignSizes) {
  // Sizes are in pixels at 15 twips each: 2430 / 15 = 162 and 4695 / 15 = 313.
  const struct {
    int id;
    int width, height;
  } cases[] = {
      {IDB_LOGO, 162, 313},  // the left strip, 2430 x 4695 twips
      {IDB_HMBUTTON_UP, 185, 33},  // the brand button, 2775 x 495 twips
      {IDB_HMBUTTON_DOWN, 185, 33},
      {IDB_PROGRESS_BACK, 400, 20},  // wider than either progress box
      {IDB_PROGRESS_FILL, 400, 20},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.id);
    // Zero width and height without LR_DEFAULTSIZE keep the stored size, and a DIB section keeps
    // the stored colour depth; a bitmap converted for the display would make the 24-bit check
    // below depend on the screen.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(module_, MAKEINTRESOURCEA(entry.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_TRUE(bitmap);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(entry.width, info.bmWidth);
    EXPECT_EQ(entry.height, info.bmHeight);
    EXPECT_EQ(24, info.bmBitsPixel);
    DeleteObject(bitmap);
  }
}

TEST_F(ProductResources, IconGroupHoldsEachSize) {
  // The group's directory: a 6-byte header, then 14-byte entries whose first byte
  // is the width (0 meaning 256).
  HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(IDI_MAIN), RT_GROUP_ICON);
  ASSERT_TRUE(found);
  const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
  DWORD size = SizeofResource(module_, found);
  ASSERT_TRUE(group && size >= 6);
  // The count is a little-endian word at offset 4: bytes 03 00 mean 3 entries, which need 6 + 14 *
  // 3 = 48 bytes. The size check must come before the loop that reads them.
  int count = group[4] | (group[5] << 8);
  ASSERT_GE(size, static_cast<DWORD>(6 + 14 * count));
  std::vector<int> widths;
  for (int i = 0; i < count; ++i) widths.push_back(group[6 + 14 * i]);
  for (int wanted : {16, 32, 48})
    EXPECT_NE(widths.end(), std::find(widths.begin(), widths.end(), wanted)) << wanted;
}

TEST_F(ProductResources, ManifestAsksForCommonControlsAndAdministrator) {
  // Type 24 is RT_MANIFEST, and id 1 is the one Windows applies when it starts an executable.
  HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_TRUE(found);
  const char* text = static_cast<const char*>(LockResource(LoadResource(module_, found)));
  ASSERT_TRUE(text);
  // Resource data carries no terminator, so the length comes from SizeofResource.
  std::string manifest(text, SizeofResource(module_, found));
  // These are plain substring searches, so spacing and attribute order in the manifest count too.
  for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "level=\"requireAdministrator\"", ">true</dpiAware>", "supportedOS"})
    EXPECT_NE(std::string::npos, manifest.find(part)) << part;
}

TEST_F(ProductResources, VersionResourceNamesTheProduct) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path_.c_str(), &ignored);
  ASSERT_NE(0u, size);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path_.c_str(), 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = 0;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  // The program's version text and User-Agent come from these numbers.
  EXPECT_EQ(MAKELONG(2, 1), fixed->dwFileVersionMS);
  EXPECT_EQ(MAKELONG(1, 0), fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
  EXPECT_EQ(fixed->dwFileVersionLS, fixed->dwProductVersionLS);
  EXPECT_EQ("DARovad", VersionString(block, "ProductName"));
  EXPECT_EQ("DARovad Setup wizard", VersionString(block, "FileDescription"));
  EXPECT_EQ("1.2.0.1", VersionString(block, "FileVersion"));
  EXPECT_EQ("DARovad.exe", VersionString(block, "OriginalFilename"));
  EXPECT_FALSE(VersionString(block, "LegalCopyright").empty());
  EXPECT_FALSE(VersionString(block, "CompanyName").empty());
}

}  // namespace
