// https_install_test.cpp: install runs of the real wizard whose catalogue names an https Host: a trusted server installs, an untrusted or misnamed one is Could not connect.
#include <string>
#include <vector>

#include "e2e/install/install_wizard.h"
#include "support/test_servers.h"

namespace {

const char kCouldNotConnect[] =
    "Could not connect.  Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
// A failed connection is retried for about 20 seconds before the question comes.
const int kUnreachableTimeoutMs = 60000;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

class HttpsInstall : public InstallScenario {
 protected:
  void SetUp() override {
    InstallScenario::SetUp();
    if (HasFatalFailure()) return;
    // Each test's wizard is a new process, whose chain engine reads the roots
    // at its first check: the root is there before it starts.
    ASSERT_TRUE(TrustTestCa());
  }
  void TearDown() override {
    InstallScenario::TearDown();
    DistrustTestCa();
  }

  // The catalogue beside the program again, its Host being the named https server.
  void PlaceSecureCatalogue(const std::string& server) {
    std::string catalogue = ReadText(PublisherFolder() + "programlist.ini.in");
    ASSERT_NE("<missing>", catalogue);
    const std::string marker = "@HOST@";
    size_t at = catalogue.find(marker);
    ASSERT_NE(std::string::npos, at);
    catalogue.replace(at, marker.size(), SecureServerUrl("", server));
    CreateDirectoryA((setup_ + "download").c_str(), 0);
    ASSERT_TRUE(WriteText(setup_ + "download\\programlist.ini", catalogue));
  }
};

TEST_F(HttpsInstall, ATrustedHttpsHostInstallsTheProgramAndItsRuntimeFile) {
  ASSERT_NO_FATAL_FAILURE(PlaceSecureCatalogue("https"));
  RunToFinish({kEditor});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  EXPECT_TRUE(Shown(kCompleteMessage));

  const std::vector<std::string> requests = {"GET /publisher/rt.zip", "GET /publisher/common.zip",
                                             "GET /publisher/extra.zip", "GET /publisher/editor.zip"};
  EXPECT_EQ(requests, RequestedPaths());
  std::vector<std::string> lines = Lines(WebServerLog());
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_NE(std::string::npos, line.find(" 200 "));
    EXPECT_NE(std::string::npos, line.find("scheme=https"));
  }

  EXPECT_TRUE(ReadText(install_ + "download\\publisher\\editor.zip") == ServedFile("/publisher/editor.zip"));
  EXPECT_EQ("MZ editor", ReadText(install_ + "Editor\\editor.exe"));
  EXPECT_EQ("editor guide", ReadText(install_ + "Editor\\docs\\guide.txt"));
  EXPECT_EQ("common runtime", ReadText(install_ + "Common\\common.txt"));
  // The runtime file: the archive's first entry alone, with its date, and its value set.
  EXPECT_TRUE(ReadText(install_ + "Runtime\\vsample.dll") == ReadText(PublisherFolder() + "vsample.dll"));
  EXPECT_EQ("2020-03-02 10:20:30", FileTimeText(install_ + "Runtime\\vsample.dll"));
  EXPECT_FALSE(Exists(install_ + "Runtime\\second.txt"));
  EXPECT_EQ(install_ + "Runtime", MachineText("Software\\Brightwater\\Runtime", "Folder"));
  // The catalogue kept in the install folder still names the https Host.
  EXPECT_NE(std::string::npos,
            ReadText(install_ + "download\\programlist.ini").find("Host=" + SecureServerUrl("")));
}

TEST_F(HttpsInstall, AnUntrustedOrMisnamedServerIsCouldNotConnectAndNothingIsWritten) {
  for (const char* server : {"https-untrusted", "https-wrong-name"}) {
    SCOPED_TRACE(server);
    ASSERT_NO_FATAL_FAILURE(PlaceSecureCatalogue(server));
    ASSERT_NO_FATAL_FAILURE(ClearLogs());
    ASSERT_NO_FATAL_FAILURE(RunToFinish({kNotes}));
    ASSERT_NO_FATAL_FAILURE(Answer(kCouldNotConnect, "Ignore", kUnreachableTimeoutMs));
    EXPECT_EQ(kIncompleteTitle, WaitForFinalPage());
    EXPECT_TRUE(Shown(kIncompleteMessage));
    // No request got through the handshake, and no part of the archive is on disk.
    EXPECT_EQ(std::vector<std::string>(), RequestedPaths());
    EXPECT_FALSE(Exists(install_ + "Notes"));
    EXPECT_FALSE(Exists(install_ + "download\\publisher\\notes.zip"));
    ASSERT_NO_FATAL_FAILURE(CloseWizard());
  }
}

}  // namespace
