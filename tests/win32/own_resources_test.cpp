// own_resources_test.cpp: OwnModuleResources against the real resource calls: a type's resources in id order, byte for byte, and none of a type the program lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/resource_ids.h"
#include "platform/own_module.h"

namespace {

TEST(OwnResources, ATypesResourcesComeInIdOrderByteForByte) {
  EXPECT_EQ((std::vector<std::string>{"first\r\n", "second", "tenth\n"}), OwnModuleResources("DAROVADTEST"));
}

TEST(OwnResources, ATypeTheProgramLacksGivesNone) {
  EXPECT_TRUE(OwnModuleResources("NOSUCHTYPE").empty());
  // This test program is built without publisher keys, as DARovad.exe is by default.
  EXPECT_TRUE(OwnModuleResources(PUBLISHER_KEY_TYPE).empty());
}

}  // namespace
