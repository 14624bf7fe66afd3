// cache_path_test.cpp: URL paths mapped into the download cache, containment, and cache folders.
#include "transfer/cache_path.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/file_helpers.h"
#include "support/test_world.h"

namespace {

// Tests move the install folder by assigning this variable. ReadInstallFolder hands out its value
// at the moment of the call, so a change takes effect without setting the source again.
std::string installFolder;
std::string ReadInstallFolder() { return installFolder; }

class CachePath : public testing::Test {
 protected:
  void SetUp() override {
    installFolder = "D:\\Apps";
    SetInstallFolderSource(ReadInstallFolder);
  }
  // Takes the source out again, so that a later test does not go on reading this one's folder.
  void TearDown() override { SetInstallFolderSource(nullptr); }
};

struct Case {
  std::string text;
  std::string expected;  // after the cache root, unless absolute
  bool underRoot;
};

void CheckAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(UrlToCachePath(c.text), c.underRoot ? CacheRoot() + c.expected : c.expected);
  }
}

TEST_F(CachePath, RootIsTheInstallFolderWithDownload) {
  EXPECT_EQ(CacheRoot(), "D:\\Apps\\download\\");
  // An install folder that already ends with a backslash must not get a second one.
  installFolder = "D:\\Apps\\";
  EXPECT_EQ(CacheRoot(), "D:\\Apps\\download\\");
  installFolder = "E:\\Other";  // read at each call, so the cache moves with it
  EXPECT_EQ(UrlToCachePath("/programlist.ini"), "E:\\Other\\download\\programlist.ini");
  SetInstallFolderSource(nullptr);
  EXPECT_EQ(CurrentInstallFolder(), "");
  // Without a source the folder is "", which leaves a root with no drive in front.
  EXPECT_EQ(CacheRoot(), "\\download\\");
}

TEST_F(CachePath, MapsUrlPathsUnderTheRoot) {
  CheckAll({
      {"/programlist.ini", "programlist.ini", true},
      {"/d/e/f.zip?x=1&y=2", "d\\e\\f.zip", true},
      {"//d/f.zip/", "d\\f.zip", true},
      {"/d\\e/f", "d\\e\\f", true},
      {"\\d\\f.zip", "d\\f.zip", true},
      {"", "", true},
      {"/", "", true},
      {"http://h:81/d/f.zip", "h:81\\d\\f.zip", true},
      {"x:\\\\srv\\f", "srv\\f", true},
      {"/%2e%2e/x", "%2e%2e\\x", true},  // escapes are not decoded
      {"/d/f?a=/../..", "d\\f", true},     // nothing after "?" is part of the path
  });
}

TEST_F(CachePath, GivesDriveFormsBackAsLocalPaths) {
  // A drive letter, a colon and a separator at the very start mark a local path. It comes back
  // with its slashes turned to backslashes and nothing else changed; even ".." stays, as the third
  // row shows.
  CheckAll({
      {"D:\\Apps\\download\\d\\f.zip", "D:\\Apps\\download\\d\\f.zip", false},
      {"C:/x/y.zip", "C:\\x\\y.zip", false},
      {"C:\\a\\..\\b", "C:\\a\\..\\b", false},
  });
  std::string once = UrlToCachePath("/d/f.zip");
  EXPECT_EQ(UrlToCachePath(once), once);
}

// A network path starts with backslashes and not with a drive, so a mapped result is taken for a
// URL path when mapped again and lands below the root a second time. Mapping twice is harmless
// only for install folders on a drive.
TEST_F(CachePath, NetworkInstallFolderMapsASecondTimeUnderTheRoot) {
  installFolder = "\\\\srv\\share\\Apps";
  std::string once = UrlToCachePath("/f.zip");
  EXPECT_EQ(once, "\\\\srv\\share\\Apps\\download\\f.zip");
  EXPECT_EQ(UrlToCachePath(once), CacheRoot() + "srv\\share\\Apps\\download\\f.zip");
}

TEST_F(CachePath, SlashPathsThatWouldLeaveTheRootMapToNothing) {
  // A ".." part is refused wherever it stands: "/a/b/.." would end in "a", still inside the root,
  // yet gives nothing. A drive after leading slashes and a NUL are refused too. The last two texts
  // are built with a length, since a plain literal would end at its NUL.
  for (const std::string& text : std::vector<std::string>{
           "/..", "/../x", "/a/..\\b", "/a\\..\\b", "/a/b/..", "/a/b/../", "//../x", "/\\..\\x",
           "/C:\\x", "/C:/x", "//C:/x", "/a:\\\\C:\\x",
           "/a/.. /b", "/a/... /b", "/.../x",  // Windows drops trailing dots and spaces from names
           std::string("/a\0/../b", 8), std::string("/x\0", 3),
       }) {
    SCOPED_TRACE("\"" + text + "\"");
    // An empty result means refused, unlike empty input, which gives the root.
    EXPECT_EQ(UrlToCachePath(text), "");
    EXPECT_EQ(EnsureCacheFolder(text), "");
  }
}

// The counterpart of the refusals: dots beside other characters, or a single dot, are ordinary
// names and pass unchanged.
TEST_F(CachePath, NamesWithDotsThatStayInside) {
  CheckAll({
      {"/a..b/c", "a..b\\c", true},
      {"/..a/b", "..a\\b", true},
      {"/a../b", "a..\\b", true},
      {"/.hidden/x", ".hidden\\x", true},
      {"/a/./b", "a\\.\\b", true},
      {"/a/. b/c", "a\\. b\\c", true},
  });
}

// These tests create folders, so they get a fresh real one in place of the fixed "D:\\Apps".
class CacheFolder : public testing::Test {
 protected:
  void SetUp() override {
    installFolder = FreshTestFolder();
    SetInstallFolderSource(ReadInstallFolder);
  }
  void TearDown() override { SetInstallFolderSource(nullptr); }
};

TEST_F(CacheFolder, CreatesEveryLevelAndReturnsTheFolder) {
  std::string root = installFolder + "download\\";
  // The last part is taken as the file's name, so only "d" and "e" become folders.
  EXPECT_EQ(EnsureCacheFolder("/d/e/f.zip"), root + "d\\e\\");
  EXPECT_TRUE(FolderExists(root + "d\\e"));
  EXPECT_EQ(EnsureCacheFolder("/d/e/f.zip"), root + "d\\e\\");  // existing folders are fine
  EXPECT_EQ(EnsureCacheFolder("/f.zip"), root);
  EXPECT_EQ(EnsureCacheFolder("//g/h/"), root + "g\\");  // the trailing slash is dropped first
  EXPECT_TRUE(FolderExists(root + "g"));
  EXPECT_FALSE(FolderExists(root + "g\\h"));
}

TEST_F(CacheFolder, CreatesTheRootForAFileAtTheTop) {
  EXPECT_EQ(EnsureCacheFolder("/f.zip"), installFolder + "download\\");
  EXPECT_TRUE(FolderExists(installFolder + "download"));
}

TEST_F(CacheFolder, CreatesNothingOutsideTheRoot) {
  for (const char* text : {"/../x/f.zip", "/d?/../../x/f", "a/../../x/f", "/C:/x/f"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(EnsureCacheFolder(text), "");
  }
  EXPECT_FALSE(FolderExists(installFolder + "x"));
  // The root is missing as well, so a refused path is turned down before any folder is made.
  EXPECT_FALSE(FolderExists(installFolder + "download"));
}

}  // namespace
