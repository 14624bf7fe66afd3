// folder_volume_contract_test.cpp: the volume of a folder that is not there yet is its nearest ancestor's, named by its root, with its room.
#include "files/folder_volume.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

TEST(FolderVolume, AMissingFolderTakesItsNearestExistingAncestorsVolume) {
  const std::string fresh = FreshTestFolder();
  const VolumeSpace standing = FolderVolumeSpace(fresh);
  EXPECT_EQ(fresh.substr(0, 2), standing.root) << "a drive's volume is named as its root, without the backslash";
  EXPECT_GT(standing.freeBytes, 0);
  for (const std::string& missing : {fresh + "not\\made\\yet\\", fresh + "not\\made\\yet", fresh.substr(0, 3)}) {
    SCOPED_TRACE(missing);
    const VolumeSpace space = FolderVolumeSpace(missing);
    EXPECT_EQ(standing.root, space.root);
    EXPECT_GT(space.freeBytes, 0);
  }
}

TEST(FolderVolume, NothingOfThePathStandingTellsNothing) {
  for (const std::string& nowhere : {std::string("Q:\\nowhere\\at all"), std::string("\\\\"), std::string("")}) {
    SCOPED_TRACE(nowhere);
    const VolumeSpace space = FolderVolumeSpace(nowhere);
    EXPECT_EQ("", space.root);
    EXPECT_EQ(-1, space.freeBytes);
  }
}

}  // namespace
