// run_room_test.cpp: what a run's files need on the disk before anything is fetched, the needs held against each volume's room, and the box's words.
#include "wizard/run_room.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix/posix_disk_space.h"
#include "platform/posix/posix_world.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "transfer/cache_path.h"

namespace {

using std::string;
using std::vector;

string installFolder;
string ReadInstallFolder() { return installFolder; }

string FixtureBytes(const string& name) {
  std::ifstream in(string(DAROVAD_ZIP_FIXTURES) + "/" + name, std::ios::binary);
  return string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file at hand before the run: in the cache or beside the program, a whole
// fixture archive or (no fixture) a part of that many bytes cut short.
struct AtHand {
  bool beside;
  string localName;
  string fixture;
  size_t partLength;
};

struct File {
  string localName;
  string destination;  // under the install folder
  bool firstEntryOnly;
  int64_t catalogueSize;
};

struct Case {
  const char* what;
  vector<File> files;
  vector<AtHand> atHand;
  bool offline, downloadOnly;
  vector<std::pair<string, int64_t>> needs;  // folders under the install folder
};

const vector<Case> kCases = {
    {"a runtime file still to come counts its catalogue size in the cache and where it goes",
     {{"/rt/one.zip", "rt1\\", true, 10000}}, {}, false, false, {{"download\\", 12288}, {"rt1\\", 12288}}},
    {"an archive still to come with no size in the catalogue cannot be told",
     {{"/files/editor.zip", "Editor\\", false, -1}}, {}, false, false, {}},
    {"a whole archive in the cache needs no download, and its files by its central directory",
     {{"/rt/one.zip", "rt1\\", false, 1}}, {{false, "/rt/one.zip", "runtime.zip", 0}}, false, false,
     {{"rt1\\", 8192}}},
    {"an entry of three fields or more installs its first file only",
     {{"/rt/one.zip", "rt1\\", true, -1}}, {{false, "/rt/one.zip", "runtime.zip", 0}}, false, false,
     {{"rt1\\", 4096}}},
    {"folders of an archive take no room", {{"/files/editor.zip", "Editor\\", false, -1}},
     {{false, "/files/editor.zip", "game.zip", 0}}, false, false, {{"Editor\\", 8192}}},
    {"a part cut short grows to the catalogue's size", {{"/rt/one.zip", "rt1\\", true, 10000}},
     {{false, "/rt/one.zip", "", 5000}}, false, false, {{"download\\", 4096}, {"rt1\\", 12288}}},
    {"only downloading needs the cache's room alone", {{"/rt/one.zip", "rt1\\", true, 10000}}, {}, false, true,
     {{"download\\", 12288}}},
    {"offline needs no cache, and a copy beside the program counts", {{"/files/editor.zip", "Editor\\", false, -1}},
     {{true, "/files/editor.zip", "game.zip", 0}}, true, false, {{"Editor\\", 8192}}},
    {"one archive for two folders is downloaded once and unpacked twice",
     {{"/rt/one.zip", "rt1\\", true, 10000}, {"/RT/ONE.ZIP", "rt2\\", true, 10000}}, {}, false, false,
     {{"download\\", 12288}, {"rt1\\", 12288}, {"rt2\\", 12288}}},
    {"two files into one folder add up",
     {{"/rt/one.zip", "rt\\", false, -1}, {"/rt/two.zip", "RT\\", true, 5000}},
     {{false, "/rt/one.zip", "runtime.zip", 0}}, false, false, {{"download\\", 8192}, {"rt\\", 16384}}},
};

class RunRoomTest : public testing::Test {
 protected:
  void SetUp() override { SetInstallFolderSource(ReadInstallFolder); }
  void TearDown() override {
    SetInstallFolderSource(nullptr);
    SetWorldFreeSpace('C', -1);
    SetWorldFreeSpace('R', -1);
    std::filesystem::remove_all(WorldRoot() + "/R");
  }
};

TEST_F(RunRoomTest, TheNeedsOfEachFolderAreWhatCanBeKnownBeforeTheDownloads) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    installFolder = FreshTestFolder();
    const string programFolder = FreshTestFolder();
    for (const AtHand& file : c.atHand) {
      const string path = (file.beside ? programFolder + "download" : installFolder + "download") +
                          ToBackslashes(file.localName);
      PlantFile(path, file.fixture.empty() ? string(file.partLength, 'x') : FixtureBytes(file.fixture));
    }
    vector<RoomFile> files;
    for (const File& f : c.files)
      files.push_back({f.localName, installFolder + f.destination, f.firstEntryOnly, f.catalogueSize});
    vector<std::pair<string, int64_t>> needs;
    for (const RoomNeed& need : AddUpRoom(files, c.offline, c.downloadOnly, programFolder))
      needs.push_back({need.folder.substr(installFolder.size()), need.bytes});
    EXPECT_EQ(c.needs, needs);
  }
}

TEST_F(RunRoomTest, FoldersOfOneVolumeAddUpAndOnlyAShortVolumeIsInTheBox) {
  const string install = FreshTestFolder();
  std::filesystem::create_directories(WorldRoot() + "/R/Apps");
  SetWorldFreeSpace('C', 1000000);
  SetWorldFreeSpace('R', 838860800);
  const vector<VolumeRoom> volumes =
      HoldAgainstVolumes({{install + "download\\", 400000}, {install + "Not\\Made\\Yet\\", 700000},
                          {"R:\\Apps\\Editor\\", 1288490189}, {"r:\\apps\\", 1}, {"Q:\\nowhere\\", 5}});
  ASSERT_EQ(3u, volumes.size());
  EXPECT_EQ("C:", volumes[0].root);
  EXPECT_EQ(1100000, volumes[0].needs);
  EXPECT_TRUE(volumes[0].Short());
  EXPECT_EQ("R:", volumes[1].root);
  EXPECT_EQ(1288490190, volumes[1].needs);
  EXPECT_TRUE(volumes[1].Short());
  EXPECT_EQ("Q:\\nowhere\\", volumes[2].root) << "no volume to tell: named by its folder";
  EXPECT_EQ(-1, volumes[2].freeBytes);
  EXPECT_FALSE(volumes[2].Short()) << "room that cannot be told stops nothing";
  EXPECT_EQ("Not enough room on the disk: the installation needs 1.0 MB on C:, 977 KB free; needs 1.2 GB on R:, "
            "800 MB free.  Click Retry once you have made room, or Cancel to end the installation.",
            NoRoomText(volumes));
  EXPECT_EQ("Room needed: 1.0 MB (1100000 bytes) on C:, 977 KB (1000000 bytes) free, not enough; 1.2 GB (1288490190 "
            "bytes) on R:, 800 MB (838860800 bytes) free, not enough; 5 bytes (5 bytes) on Q:\\nowhere\\, free room "
            "unknown",
            RoomLogLine(volumes));

  SetWorldFreeSpace('C', 1100000);
  EXPECT_FALSE(HoldAgainstVolumes({{install, 1100000}})[0].Short()) << "exactly the room free is enough";
}

}  // namespace
