// peer_wizard_test.h: the peer tests' fixture: a shown download wizard with a fresh install folder, SetupSettings put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/setup_main.h"
#include "app/setup_settings.h"
#include "support/download_wizard.h"
#include "support/served_files.h"
#include "support/test_files.h"
#include "support/test_servers.h"
#include "support/test_world.h"
#ifndef _WIN32
#include "platform/posix/posix_host.h"
#endif

class PeerWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    ResetPosixHost();
#endif
    saved_ = SetupSettings;
    install_ = FreshTestFolder();
    w_ = ShowDownloadWizard("User-Agent: DARovad/1.2.0\r\n", install_);
    // A box nobody expects is answered too, so that it fails the test instead of hanging it.
    StartIgnoringMessageBoxes();
  }
  void TearDown() override {
    std::vector<std::string> boxes = StopIgnoringMessageBoxes();
    EXPECT_TRUE(boxes.empty()) << boxes[0];
#ifndef _WIN32
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
#endif
    w_.reset();
    SetupSettings = saved_;
  }

  void NewInstallFolder() {
    install_ = FreshTestFolder();
    w_->InstallPath->SetCaption(install_);
  }
  // The cache path of a server path ("/files/page.txt").
  std::string Cache(const std::string& path) const { return CacheCopyOf(install_, path); }
  static std::string Contents(const std::string& path) { return ReadFileOr(path, kMissing); }

  static constexpr const char* kMissing = "<missing>";
  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  std::string install_;
};
