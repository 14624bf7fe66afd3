// toolkit_registration_test.cpp: self-registration in the native world runs only for trusted files, recorded by kind.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/posix/posix_toolkit.h"
#include "platform/setup_toolkit.h"
#include "support/test_world.h"

namespace {

// Checks that a component registers itself only if its file exists, is a file and is marked
// trusted, and that the world records how it was done. A test resets the toolkit, plants small
// files with this helper in a fresh folder, marks some as trusted and then calls DLLSelfRegister.
// The helper's handle closes on return, before the file is used.
void WriteFile(const std::string& path) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  ASSERT_TRUE(file.IsOpen());
  ASSERT_TRUE(WriteFileAt(file.get(), 0, "MZ", 2));
}

}  // namespace

TEST(ToolkitRegistration, OnlyTrustedFilesRegister) {
  ResetPosixToolkit();
  std::string folder = FreshTestFolder();
  WriteFile(folder + "trusted.dll");
  WriteFile(folder + "Server.EXE");
  WriteFile(folder + "untrusted.ocx");
  SetWorldFileTrusted(folder + "trusted.dll", true);
  SetWorldFileTrusted(folder + "server.exe", true);  // marks compare like Windows names

  // Any value but 0 means registered; 0 covers an untrusted, missing or unnamed file.
  EXPECT_NE(DLLSelfRegister(folder + "TRUSTED.DLL"), 0);
  EXPECT_NE(DLLSelfRegister(folder + "Server.EXE"), 0);
  EXPECT_EQ(DLLSelfRegister(folder + "untrusted.ocx"), 0);
  EXPECT_EQ(DLLSelfRegister(folder + "missing.dll"), 0);
  EXPECT_EQ(DLLSelfRegister(""), 0);

  auto registered = WorldRegistrations();
  // Refused calls leave no entry, and the rest stand in call order.
  ASSERT_EQ(registered.size(), 2u);
  // The path is recorded as the caller spelled it, not as the file was created.
  EXPECT_EQ(registered[0].path, folder + "TRUSTED.DLL");
  EXPECT_EQ(registered[0].how, "DllRegisterServer");
  // A program is registered by a switch on its command line, a library by its exported function.
  EXPECT_EQ(registered[1].how, "/RegServer");
}

TEST(ToolkitRegistration, TrustFollowsTheFile) {
  ResetPosixToolkit();
  std::string folder = FreshTestFolder();
  WriteFile(folder + "c.dll");
  SetWorldFileTrusted(folder + "c.dll", true);
  EXPECT_TRUE(FileSignatureTrusted(folder + "c.dll"));
  ASSERT_TRUE(DeleteOneFile(folder + "c.dll"));
  // Deleting the file must drop its mark, or a later file of that name would inherit the trust.
  EXPECT_FALSE(FileSignatureTrusted(folder + "c.dll"));
  ASSERT_TRUE(MakeOneFolder(folder + "c.dll"));  // a folder of that name is no component
  EXPECT_EQ(DLLSelfRegister(folder + "c.dll"), 0);
  EXPECT_TRUE(WorldRegistrations().empty());
}
