// peer_download_fixture.h: the fixture of tests that fetch from the test servers through a shown SetupMain, natively and under Wine.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/setup_main.h"
#include "settings/setup_settings.h"
#include "support/download_wizard.h"
#include "support/served_files.h"
#include "support/test_files.h"
#include "support/test_servers.h"
#include "support/test_world.h"
#ifndef _WIN32
#include "host/posix/posix_host.h"
#endif

// What Contents gives for a file that is not there.
inline const char* const kMissing = "<missing>";

// Message boxes: natively they are scripted (ExpectBox); under Wine a watcher
// answers each with Ignore, or closes one without that button, so that a box
// nobody expected fails the test instead of hanging it. Either way the boxes
// shown must be the ones expected, in order.
class PeerDownloadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestServersRunning()) << "run through tools/test-servers run DIR ... (or tools/net-faults)";
#ifndef _WIN32
    ResetPosixHost();
#else
    StartIgnoringMessageBoxes();
#endif
    saved_ = SetupSettings;
    install_ = FreshTestFolder();
    w_ = ShowDownloadWizard("User-Agent: DARovad/1.2.0\r\n", install_);
  }
  void TearDown() override {
#ifndef _WIN32
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    EXPECT_TRUE(PendingMessageBoxes().empty());
#else
    std::vector<std::string> boxes = StopIgnoringMessageBoxes();
    EXPECT_EQ(expectedBoxes_.size(), boxes.size());
    // Wine's box may break the lines its own way: the first line must lead.
    for (size_t i = 0; i < boxes.size() && i < expectedBoxes_.size(); ++i) {
      std::string first = expectedBoxes_[i].substr(0, expectedBoxes_[i].find('\r'));
      EXPECT_EQ(0u, boxes[i].find(first)) << boxes[i];
    }
#endif
    w_.reset();
    SetupSettings = saved_;
  }

  // The next box the user answers; under Wine the watcher's answer stands.
  void ExpectBox(const std::string& text, int style, int answer) {
#ifndef _WIN32
    ExpectMessageBox(text, style, answer);
#else
    (void)style;
    (void)answer;
    expectedBoxes_.push_back(text);
#endif
  }

  void NewInstallFolder() {
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
  }
  // Downloads the server's path with TargetFile set to target (the path when empty).
  std::string Download(const std::string& path, const std::string& target = "") {
    w_->Transfer.TargetFile = target.empty() ? path : target;
    return w_->DownloadFile(WebServerUrl(path));
  }
  // The cache path of a server path ("/files/page.txt").
  std::string Cache(const std::string& path) const { return CacheCopyOf(install_, path); }
  static std::string Contents(const std::string& path) { return ReadFileOr(path, kMissing); }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  std::string install_;
  std::vector<std::string> expectedBoxes_;
};
