// branding_test.cpp: the branding file's problems, one line each, the resources a good branding makes among a stub's, and brand and show on a stub image.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_signature.h"
#include "forms/resource_ids.h"
#include "publish/bitmap_file.h"
#include "publish/branding_file.h"
#include "publish/branding_resources.h"
#include "publish/icon_file.h"
#include "publish/block_bytes.h"
#include "publish/pe_resources.h"
#include "publish/publish_commands.h"
#include "publish/string_table.h"
#include "publish/utf16_text.h"
#include "publish/version_resource.h"
#include "platform/posix/posix_world.h"
#include "support/pe_image_fixture.h"
#include "support/test_files.h"
#include "support/test_world.h"

// The tool's numbers are the wizard's.
static_assert(kBrandingTextCount == IDS_MACHINE_REGISTRY_ROOT && IDS_PRODUCT_FAMILY == 1, "text ids");
static_assert(kMainIconId == IDI_MAIN && kFirstPictureId == IDB_LOGO && IDB_HMBUTTON_UP == IDB_LOGO + 1 &&
                  IDB_HMBUTTON_DOWN == IDB_LOGO + 2 && IDB_PROGRESS_BACK == IDB_LOGO + 3 &&
                  IDB_PROGRESS_FILL == IDB_LOGO + 4,
              "picture ids");
static_assert(kStubMarkerId == IDR_STUB_MARKER, "stub mark");

namespace {

const char kGoodBranding[] =
    "; a branding\r\n"
    "[Texts]\r\n"
    "ProductFamily=Fjord Tools\r\n"
    "WebTitle=Fjord on the web\r\n"
    "WebUrl=https://fjord.example/\r\n"
    "MailTitle=Mail:\r\n"
    "MailContact=help@fjord.example\r\n"
    "BaseUrl=https://dl.fjord.example:8443/setup\r\n"
    "DefaultFolder=Fjord\\Tools\r\n"
    "StartMenuGroup=Fjord Tools\r\n"
    "UserRegistryRoot=HKEY_CURRENT_USER\\Software\\Fjord\\\r\n"
    "MachineRegistryRoot=HKEY_LOCAL_MACHINE\\Software\\Fjord\\\r\n"
    "[version]\r\n"
    "companyname=Fjord AS\r\n"
    "ProductName=Fjord Setup\r\n"
    "FileDescription=Fjord's setup wizard\r\n"
    "FileVersion=3.1.4.1\r\n"
    "ProductVersion=3.1.0.65535\r\n"
    "LegalCopyright=\xC2\xA9 2026 Fjord AS\r\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string ProblemLines(const std::vector<CatalogueProblem>& problems) {
  std::string lines;
  for (const CatalogueProblem& problem : problems) lines += std::to_string(problem.line) + ": " + problem.text + "\n";
  return lines;
}

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(DAROVAD_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_TRUE(in.good()) << path;
  return bytes.str();
}

// An uncompressed BMP file of the size and depth, its pixels all zero.
std::string BmpFile(int width, int height, int bits, uint32_t compression = 0) {
  uint32_t colours = bits <= 8 ? 1u << bits : 0;
  uint32_t stride = (width * bits + 31) / 32 * 4, rows = height < 0 ? -height : height;
  uint32_t pixelsAt = 14 + 40 + 4 * colours;
  std::string file = "BM";
  AppendLe(&file, pixelsAt + stride * rows, 4);
  AppendLe(&file, 0, 4);
  AppendLe(&file, pixelsAt, 4);
  for (uint32_t value : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) AppendLe(&file, value, 4);
  AppendLe(&file, 1, 2);
  AppendLe(&file, bits, 2);
  for (uint32_t value : {compression, 0u, 0u, 0u, 0u, 0u}) AppendLe(&file, value, 4);
  file.resize(pixelsAt + stride * rows, '\0');
  return file;
}

std::string Dib(int width, int height) {
  BitmapPicture picture;
  std::string why;
  EXPECT_TRUE(ReadBitmapFile(BmpFile(width, height, 24), &picture, &why)) << why;
  return picture.dib;
}

PeResource Resource(uint16_t type, uint16_t name, const std::string& data, const char* typeText = "") {
  PeResource resource;
  resource.type.id = type;
  resource.type.text = typeText;
  resource.name.id = name;
  resource.language = 0x0409;
  resource.data = data;
  return resource;
}

// A stub's resources as the wizard's build makes them, with one old key.
std::vector<PeResource> StubResources() {
  std::string icons = SourceFile("resources/pictures/darovad.ico"), why;
  IconFile icon;
  EXPECT_TRUE(ReadIconFile(icons, 1, &icon, &why)) << why;
  std::vector<PeResource> stub = {Resource(0, kStubMarkerId, kStubMarkerText, kStubMarkerType),
                                  Resource(kResourceBitmap, 101, Dib(162, 313)),
                                  Resource(kResourceBitmap, 102, Dib(185, 33)),
                                  Resource(kResourceBitmap, 103, Dib(185, 33)),
                                  Resource(kResourceBitmap, 104, Dib(400, 20)),
                                  Resource(kResourceBitmap, 105, Dib(400, 20)),
                                  Resource(kResourceIconGroup, 1, icon.group),
                                  Resource(kResourceString, 1, StringTableBlock({u"", u"Old"})),
                                  Resource(kResourceVersion, 1, "old version"),
                                  Resource(kResourceManifest, 1, "<assembly/>"),
                                  Resource(0, 1, "old key", kPublisherKeyType)};
  for (size_t i = 0; i < icon.images.size(); ++i)
    stub.push_back(Resource(kResourceIcon, static_cast<uint16_t>(i + 1), icon.images[i]));
  return stub;
}

const PeResource* Find(const std::vector<PeResource>& resources, const std::string& type, uint16_t typeId,
                       uint16_t name) {
  for (const PeResource& r : resources)
    if (r.type.text == type && r.type.id == typeId && r.name.id == name) return &r;
  return nullptr;
}

std::string PublicKeyFile() {
  P256PrivateKey key;
  EXPECT_TRUE(P256Generate(&key));
  return PublicKeyText(key.publicKey);
}

}  // namespace

TEST(BrandingFile, TheDemoBrandingIsTheWizardsOwn) {
  Branding branding;
  EXPECT_EQ(ProblemLines(ReadBranding(SourceFile("demo/branding.ini"), &branding)), "");
  std::string rc = SourceFile("resources/branding/demo.rc");
  for (int i = 0; i < kBrandingTextCount; ++i) {
    std::string text = Utf8OfUtf16(branding.texts[i]), quoted;
    for (char c : text) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(rc.find(", \"" + quoted + "\"\n"), std::string::npos) << kBrandingTextKeys[i];
  }
  std::string versions = SourceFile("resources/darovad.rc");
  for (int i = 0; i < kVersionFieldCount; ++i)
    EXPECT_NE(versions.find(std::string("VALUE \"") + kVersionFieldKeys[i] + "\", \"" +
                            Utf8OfUtf16(branding.versionFields[i]) + "\""),
              std::string::npos)
        << kVersionFieldKeys[i];
  EXPECT_NE(versions.find("FILEVERSION 1, 2, 0, 1"), std::string::npos);
  EXPECT_EQ(branding.fileVersion[0] * 1000 + branding.fileVersion[1] * 100 + branding.fileVersion[3], 1201);
}

TEST(BrandingFile, EachProblemIsOneLineOnItsLine) {
  Branding good;
  ASSERT_EQ(ProblemLines(ReadBranding(kGoodBranding, &good)), "");
  EXPECT_EQ(Utf8OfUtf16(good.versionFields[5]), "\xC2\xA9 2026 Fjord AS");
  EXPECT_EQ(good.productVersion[3], 65535);

  struct Case {
    std::string from, to, lines;
  };
  const std::string folderWords =
      " is no folder name: names joined by \"\\\", none empty, \".\" or \"..\", none ending in a dot or space, "
      "without control characters or any of : / * ? \" < > |\n";
  const Case cases[] = {
      {"[version]", "[Versions]", "0: [Version]: missing\n13: [Versions]: no such section\n"},
      {"WebTitle=Fjord on the web", "WebTitel=Fjord", "2: WebTitle: missing\n4: WebTitel: no such key in [Texts]\n"},
      {"MailTitle=Mail:", "MailTitle=", "6: MailTitle: empty\n"},
      {"MailTitle=Mail:", "MailTitle=Mail:\r\nmailtitle=Post:", "7: mailtitle: given twice in [Texts]\n"},
      {"MailTitle=Mail:", "MailTitle",
       "2: MailTitle: missing\n6: \"MailTitle\" is neither a [section] nor a key=value line\n"},
      {"; a branding", "Stray=1", "1: Stray: outside any section\n"},
      {"WebTitle=Fjord on the web", "WebTitle=" + std::string(1024, 'x'), "4: WebTitle: longer than 1023 characters\n"},
      {"Fjord on the web", "Fjord \xE2\x86\x92 web",
       "4: WebTitle: holds characters the wizard cannot show (only those of Windows-1252)\n"},
      {"Fjord on the web", "Fjord \xC3", "4: WebTitle: not UTF-8 text\n"},
      {"https://dl.fjord.example:8443/setup", "ftp://dl.fjord.example",
       "8: BaseUrl: \"ftp://dl.fjord.example\" does not begin with http:// or https://\n"},
      {"https://dl.fjord.example:8443/setup", "https://dl.fjord.example:99999",
       "8: BaseUrl: \"https://dl.fjord.example:99999\" names no host, or a port that is not 1 to 65535\n"},
      {"https://dl.fjord.example:8443/setup", "http://dl.fjord.example/",
       "8: BaseUrl: \"http://dl.fjord.example/\" ends with \"/\": the wizard adds \"/programlist.ini\"\n"},
      {"https://dl.fjord.example:8443/setup", "http://dl.fjord.example/a b",
       "8: BaseUrl: \"http://dl.fjord.example/a b\" holds a blank, a character past ASCII, \"?\" or \"#\"\n"},
      {"DefaultFolder=Fjord\\Tools", "DefaultFolder=Fjord\\..\\Windows",
       "9: DefaultFolder: \"Fjord\\..\\Windows\"" + folderWords},
      {"StartMenuGroup=Fjord Tools", "StartMenuGroup=Fjord Tools.", "10: StartMenuGroup: \"Fjord Tools.\"" + folderWords},
      {"StartMenuGroup=Fjord Tools", "StartMenuGroup=" + std::string(129, 'g'),
       "10: StartMenuGroup: longer than 128 characters\n"},
      {"HKEY_LOCAL_MACHINE\\Software\\Fjord\\", "HKEY_LOCAL_MACHINE\\Software\\Fjord",
       "12: MachineRegistryRoot: \"HKEY_LOCAL_MACHINE\\Software\\Fjord\" is no key HKEY_LOCAL_MACHINE\\...\\ ending "
       "with a backslash\n"},
      {"HKEY_LOCAL_MACHINE\\Software\\Fjord\\", "HKEY_CURRENT_USER\\Software\\Fjord\\",
       "12: MachineRegistryRoot: \"HKEY_CURRENT_USER\\Software\\Fjord\\\" is no key HKEY_LOCAL_MACHINE\\...\\ "
       "ending with a backslash\n"},
      {"HKEY_CURRENT_USER\\Software\\Fjord\\", "hkey_current_user\\Software\\Fjord\\",
       "11: UserRegistryRoot: \"hkey_current_user\\Software\\Fjord\\\" is no key HKEY_CURRENT_USER\\...\\ "
       "ending with a backslash\n"},
      {"HKEY_CURRENT_USER\\Software\\Fjord\\", "HKEY_CURRENT_USER\\" + std::string(129, 'k') + "\\",
       "11: UserRegistryRoot: its key path is longer than 128 characters\n"},
      {"FileVersion=3.1.4.1", "FileVersion=3.1.4",
       "17: FileVersion: \"3.1.4\" is no version a.b.c.d of numbers 0 to 65535\n"},
      {"ProductVersion=3.1.0.65535", "ProductVersion=3.1.0.65536",
       "18: ProductVersion: \"3.1.0.65536\" is no version a.b.c.d of numbers 0 to 65535\n"},
      {"; a branding", "[Pictures]\r\nIcon=C:\\icon.ico\r\nLogo=/logo.bmp\r\nSplash=a.bmp",
       "2: Icon: \"C:\\icon.ico\" is not a path relative to the branding file's folder\n"
       "3: Logo: \"/logo.bmp\" is not a path relative to the branding file's folder\n"
       "4: Splash: no such key in [Pictures]\n"},
      {"; a branding", "[Keys]\r\nKey1=a.pub\r\nKey3=c.pub\r\nKey01=d.pub",
       "3: Key3: Key2 is missing: keys are numbered from 1 without a gap\n"
       "4: Key01: no such key in [Keys] (Key1 to Key64)\n"},
  };
  for (const Case& c : cases) {
    Branding branding;
    EXPECT_EQ(ProblemLines(ReadBranding(Replaced(kGoodBranding, c.from, c.to), &branding)), c.lines) << c.to;
  }
}

TEST(BrandingFile, AllProblemsAreListedInLineOrder) {
  std::string text = Replaced(Replaced(kGoodBranding, "FileVersion=3.1.4.1", "FileVersion=x"), "MailTitle=Mail:", "");
  text = Replaced(text, "; a branding", "[Colours]\r\nBack=red");
  Branding branding;
  EXPECT_EQ(ProblemLines(ReadBranding(text, &branding)),
            "1: [Colours]: no such section\n3: MailTitle: missing\n18: FileVersion: \"x\" is no version a.b.c.d "
            "of numbers 0 to 65535\n");
}

class BrandingFiles : public testing::Test {
 protected:
  void SetUp() override { folder = FreshTestFolder(); }

  // The resources of the good branding with [Pictures] and [Keys] as given.
  std::vector<PeResource> Brand(const std::string& more, std::string* problems) {
    Branding branding;
    std::vector<CatalogueProblem> found = ReadBranding(std::string(kGoodBranding) + more, &branding);
    std::vector<PeResource> resources = BrandedResources(StubResources(), branding, folder, &found);
    std::stable_sort(found.begin(), found.end(),
                     [](const CatalogueProblem& a, const CatalogueProblem& b) { return a.line < b.line; });
    *problems = ProblemLines(found);
    return resources;
  }

  std::string folder;
};

TEST_F(BrandingFiles, PicturesAndKeysThatDoNotFitAreRefused) {
  PlantFile(folder + "small.bmp", BmpFile(184, 33, 24));
  PlantFile(folder + "bits16.bmp", BmpFile(185, 33, 16));
  PlantFile(folder + "rle.bmp", BmpFile(400, 20, 8, 1));
  std::string cut = BmpFile(400, 20, 24);
  PlantFile(folder + "cut.bmp", cut.substr(0, cut.size() - 1));
  PlantFile(folder + "huge.bmp", BmpFile(2049, 1, 1));
  PlantFile(folder + "png.ico", "\x89PNG\r\n\x1a\n");
  std::string ico = SourceFile("resources/pictures/darovad.ico");
  PlantFile(folder + "short.ico", ico.substr(0, ico.size() - 1));
  PlantFile(folder + "bad.pub", "darovad-public-key 1\npoint=00\n");
  PlantLongFile(folder + "long.pub", "darovad-public-key 1\n", 64 * 1024 + 1);
  std::string problems;
  Brand("[Pictures]\r\nLogo=huge.bmp\r\nButtonUp=small.bmp\r\nButtonDown=bits16.bmp\r\nProgressBack=rle.bmp\r\n"
        "ProgressFill=cut.bmp\r\nIcon=png.ico\r\n[Keys]\r\nKey1=bad.pub\r\nKey2=none.pub\r\nKey3=long.pub\r\n",
        &problems);
  EXPECT_EQ(problems,
            "21: huge.bmp: 2049 x 1 pixels, larger than 2048 on a side\n"
            "22: small.bmp: 184 x 33 pixels; the window draws it at 185 x 33\n"
            "23: bits16.bmp: 16 bits per pixel: only uncompressed pictures of 1, 4, 8, 24 or 32 bits are taken\n"
            "24: rle.bmp: 8 bits per pixel, compressed: only uncompressed pictures of 1, 4, 8, 24 or 32 bits are taken\n"
            "25: cut.bmp: shorter than its pixels\n"
            "26: png.ico: not an icon file\n"
            "28: bad.pub: not a public key (darovad-publish keygen's .pub)\n"
            "29: none.pub: cannot be read\n"
            "30: long.pub: larger than 64 KiB\n");
  // A header claiming more pixels than any size can hold.
  std::string vast = BmpFile(1, 1, 32);
  vast.replace(18, 8, std::string("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8));
  PlantFile(folder + "vast.bmp", vast);
  Brand("[Pictures]\r\nIcon=short.ico\r\nLogo=vast.bmp\r\n", &problems);
  EXPECT_EQ(problems, "21: short.ico: not an icon file: image 3 leaves the file\n22: vast.bmp: shorter than its pixels\n");
}

TEST_F(BrandingFiles, AGoodBrandingReplacesTheBrandingResourcesAndKeepsTheRest) {
  std::string key1 = PublicKeyFile(), key2 = PublicKeyFile();
  PlantFile(folder + "keys\\new.pub", key1);
  PlantFile(folder + "old.pub", key2);
  PlantFile(folder + "logo.bmp", BmpFile(100, -200, 8));
  PlantFile(folder + "up.bmp", BmpFile(185, 33, 32));
  PlantFile(folder + "app.ico", SourceFile("resources/pictures/darovad.ico"));
  std::string problems;
  std::vector<PeResource> resources =
      Brand("[Pictures]\r\nLogo=logo.bmp\r\nButtonUp=up.bmp\r\nIcon=app.ico\r\n[Keys]\r\nKey2=old.pub\r\nKey1=keys/new.pub\r\n",
            &problems);
  ASSERT_EQ(problems, "");

  std::vector<std::u16string> texts;
  ASSERT_TRUE(ReadStringTableBlock(Find(resources, "", kResourceString, 1)->data, &texts));
  EXPECT_EQ(Utf8OfUtf16(texts[1]), "Fjord Tools");
  EXPECT_EQ(Utf8OfUtf16(texts[10]), "HKEY_LOCAL_MACHINE\\Software\\Fjord\\");
  EXPECT_EQ(texts[0], u"");
  EXPECT_EQ(texts[11], u"");

  VersionFields version;
  ASSERT_TRUE(ReadVersionResource(Find(resources, "", kResourceVersion, 1)->data, &version));
  std::string strings;
  for (const auto& field : version.strings) strings += field.first + "=" + Utf8OfUtf16(field.second) + ";";
  EXPECT_EQ(strings,
            "CompanyName=Fjord AS;FileDescription=Fjord's setup wizard;FileVersion=3.1.4.1;InternalName=DARovad;"
            "LegalCopyright=\xC2\xA9 2026 Fjord AS;OriginalFilename=DARovad.exe;ProductName=Fjord Setup;"
            "ProductVersion=3.1.0.65535;");
  EXPECT_EQ(version.fileVersion[2], 4);
  EXPECT_EQ(version.productVersion[3], 65535);

  EXPECT_EQ(Find(resources, kPublisherKeyType, 0, 1)->data, key1);
  EXPECT_EQ(Find(resources, kPublisherKeyType, 0, 2)->data, key2);
  EXPECT_EQ(Find(resources, kPublisherKeyType, 0, 3), nullptr);
  int width = 0, height = 0;
  ASSERT_TRUE(DibSize(Find(resources, "", kResourceBitmap, 101)->data, &width, &height));
  EXPECT_EQ(width * 1000 + height, 100200);
  EXPECT_EQ(Find(resources, "", kResourceBitmap, 102)->data.size(), 40u + 185 * 4 * 33);
  // Untouched: what the branding does not name, the manifest and the mark.
  std::vector<PeResource> stub = StubResources();
  for (uint16_t id : {103, 104, 105})
    EXPECT_EQ(Find(resources, "", kResourceBitmap, id)->data, Find(stub, "", kResourceBitmap, id)->data);
  EXPECT_EQ(Find(resources, "", kResourceManifest, 1)->data, "<assembly/>");
  EXPECT_TRUE(IsDarovadStub(resources));
  // The icons are replaced, not added to: one group naming the three new images.
  EXPECT_EQ(IconGroupIds(Find(resources, "", kResourceIconGroup, 1)->data), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(resources.size(), stub.size() + 1);
}

TEST(BrandingFile, TheStubMarkIsRequired) {
  std::vector<PeResource> stub = StubResources();
  EXPECT_TRUE(IsDarovadStub(stub));
  stub[0].data = "DARovad stub 2";
  EXPECT_FALSE(IsDarovadStub(stub));
}

class BrandCommandRun : public testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder();
    std::string why;
    ASSERT_TRUE(WritePeResources(BuildPeImage(PeImageFixture()), StubResources(), &stub, &why)) << why;
    PlantFile(folder + "stub.exe", stub);
    PlantFile(folder + "brand\\key.pub", PublicKeyFile());
    PlantFile(folder + "brand\\branding.ini", std::string(kGoodBranding) + "[Keys]\r\nKey1=key.pub\r\n");
  }

  int Run(const std::vector<std::string>& args) {
    out.clear();
    err.clear();
    return RunPublishCommand(args, &out, &err);
  }

  // The names in the test's folder, so that a test sees what a run left there.
  std::string Names() {
    std::vector<std::string> paths = WorldHostEntriesUnder(HostPathOf(folder));
    std::sort(paths.begin(), paths.end());
    std::string names;
    for (const std::string& path : paths) names += path.substr(HostPathOf(folder).size()) + " ";
    return names;
  }

  // What the reader says of a file that is no image.
  std::string NotAnImage() {
    std::vector<PeResource> none;
    std::string why;
    EXPECT_FALSE(ReadPeResources(ReadFileOr(folder + "brand\\key.pub", ""), &none, &why));
    return why;
  }

  std::string folder, stub, out, err;
};

TEST_F(BrandCommandRun, BrandWritesTheSameBytesEachTimeAndShowReadsThemBack) {
  ASSERT_EQ(Run({"brand", folder + "stub.exe", folder + "brand\\branding.ini", folder + "out.exe"}), 0) << err;
  EXPECT_EQ(out, folder + "out.exe: branded from " + folder + "brand\\branding.ini, 1 publisher key\n");
  std::string first = ReadFileOr(folder + "out.exe", "(missing)");
  // Over an OUT that exists, through a temporary name that goes again.
  ASSERT_EQ(Run({"brand", folder + "stub.exe", folder + "brand\\branding.ini", folder + "out.exe"}), 0) << err;
  EXPECT_EQ(ReadFileOr(folder + "out.exe", "(missing)"), first);
  EXPECT_EQ(Names(), "/brand /brand/branding.ini /brand/key.pub /out.exe /stub.exe ");

  P256PublicKey key;
  ASSERT_TRUE(ParsePublicKeyText(ReadFileOr(folder + "brand\\key.pub", ""), &key));
  ASSERT_EQ(Run({"show", folder + "out.exe"}), 0) << err;
  EXPECT_EQ(out,
            "ProductFamily: Fjord Tools\nWebTitle: Fjord on the web\nWebUrl: https://fjord.example/\nMailTitle: Mail:\n"
            "MailContact: help@fjord.example\nBaseUrl: https://dl.fjord.example:8443/setup\nDefaultFolder: Fjord\\Tools\n"
            "StartMenuGroup: Fjord Tools\nUserRegistryRoot: HKEY_CURRENT_USER\\Software\\Fjord\\\n"
            "MachineRegistryRoot: HKEY_LOCAL_MACHINE\\Software\\Fjord\\\nFixedFileVersion: 3.1.4.1\n"
            "FixedProductVersion: 3.1.0.65535\nCompanyName: Fjord AS\nFileDescription: Fjord's setup wizard\n"
            "FileVersion: 3.1.4.1\nInternalName: DARovad\nLegalCopyright: \xC2\xA9 2026 Fjord AS\n"
            "OriginalFilename: DARovad.exe\nProductName: Fjord Setup\nProductVersion: 3.1.0.65535\nKey1: " +
                PublisherKeyId(key) + "\n");
  EXPECT_EQ(Run({"show", folder + "brand\\key.pub"}), 1);
  EXPECT_EQ(err, folder + "brand\\key.pub: " + NotAnImage() + "\n");
}

TEST_F(BrandCommandRun, BadInputLeavesNoOut) {
  std::string signedStub = stub;
  // A certificate table in the fifth data directory is what Authenticode adds.
  PutLe(&signedStub, kPeHeaderOffset + 24 + 96 + 4 * 8, 0x2000, 4);
  PutLe(&signedStub, kPeHeaderOffset + 24 + 96 + 4 * 8 + 4, 8, 4);
  PlantFile(folder + "signed.exe", signedStub);
  PlantFile(folder + "plain.exe", BuildPeImage(PeImageFixture()));
  PlantFile(folder + "brand\\bad.ini", Replaced(Replaced(kGoodBranding, "MailTitle=Mail:", "MailTitle="),
                                                 "FileVersion=3.1.4.1", "FileVersion=3.1"));
  const std::string bad = folder + "brand\\bad.ini", good = folder + "brand\\branding.ini";
  struct Case {
    std::string stub, branding, err;
  };
  const Case cases[] = {
      {"stub.exe", bad,
       bad + ":6: MailTitle: empty\n" + bad + ":17: FileVersion: \"3.1\" is no version a.b.c.d of numbers 0 to 65535\n"},
      {"plain.exe", good, folder + "plain.exe: not a DARovad stub: it carries no stub mark\n"},
      {"signed.exe", good, folder + "signed.exe: signed already: brand the unsigned stub, then sign what comes out\n"},
      {"brand\\key.pub", bad, folder + "brand\\key.pub: not a DARovad stub: " + NotAnImage() + "\n" + bad +
                                    ":6: MailTitle: empty\n" + bad +
                                    ":17: FileVersion: \"3.1\" is no version a.b.c.d of numbers 0 to 65535\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"brand", folder + c.stub, c.branding, folder + "out.exe"}), 1) << c.stub;
    EXPECT_EQ(err, c.err) << c.stub;
    EXPECT_EQ(out, "");
  }
  EXPECT_EQ(Names(), "/brand /brand/bad.ini /brand/branding.ini /brand/key.pub /plain.exe /signed.exe /stub.exe ");
}
