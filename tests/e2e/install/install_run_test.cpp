// install_run_test.cpp: whole install runs of the real wizard: online, again offline from the install folder, download only, through the proxy, with and without the version check.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/install/install_wizard.h"
#include "support/test_servers.h"

namespace {

const char kServedTime[] = "1994-11-06 08:49:37";  // the test servers' Last-Modified, UTC

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
  return text;
}

// The runtime files of both programs (the group once), then the programs, in list order.
const std::vector<std::string> kBothRequests = {"GET /publisher/rt.zip", "GET /publisher/common.zip",
                                                "GET /publisher/extra.zip", "GET /publisher/editor.zip",
                                                "GET /publisher/viewer.zip"};
const char* const kBothArchives[] = {"rt.zip", "common.zip", "extra.zip", "editor.zip", "viewer.zip"};

class InstallRun : public InstallScenario {
 protected:
  // TotalBar as the robot saw it while the run went on. The run passes some
  // steps in less than a look, and the bar may still show 0 before the first
  // step ends, but whatever showed was a whole step of `steps`, rising to 100.
  static void ExpectWholeSteps(const std::vector<int>& bar, int steps) {
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(100, bar.back());
    for (size_t i = 0; i < bar.size(); ++i) {
      SCOPED_TRACE(bar[i]);
      bool whole = false;
      for (int done = 0; done <= steps; ++done) whole = whole || std::abs(bar[i] - done * 100 / steps) <= 1;
      EXPECT_TRUE(whole);
      if (i > 0) {
        EXPECT_GT(bar[i], bar[i - 1]);
      }
    }
  }

  void ExpectCompleteFinalPage(std::vector<int>* barSeen = 0) {
    EXPECT_EQ(kCompleteTitle, WaitForFinalPage(90000, barSeen));
    EXPECT_TRUE(Shown(kCompleteMessage));
    EXPECT_TRUE(HasControl("Installation complete.")) << "page 2's end text";
  }

  // The cache holds every archive as served, stamped with the server's time.
  void ExpectArchivesInCache() {
    for (const char* name : kBothArchives) {
      SCOPED_TRACE(name);
      std::string cached = install_ + "download\\publisher\\" + name;
      EXPECT_TRUE(ReadText(cached) == ServedFile(std::string("/publisher/") + name));
      EXPECT_EQ(kServedTime, FileTimeText(cached, true));
    }
  }

  void ExpectInstalled() {
    struct Installed {
      const char* path;
      const char* text;
      const char* localTime;  // the archive entry's date
    };
    const Installed files[] = {
        {"Editor\\editor.exe", "MZ editor", "2019-03-04 05:06:08"},
        {"Editor\\readme.txt", "editor read me\r\n", "2019-03-04 05:06:08"},
        {"Editor\\docs\\guide.txt", "editor guide", "2019-03-04 05:06:08"},
        {"Viewer\\bin\\view.exe", "MZ viewer", "2018-11-12 13:14:16"},
        {"Viewer\\bin\\view.dat", "viewer data", "2018-11-12 13:14:16"},
        {"Common\\common.txt", "common runtime", "2017-01-02 03:04:06"},
        {"Common\\extra.txt", "extra runtime", "2017-01-02 03:04:06"},
    };
    for (const Installed& file : files) {
      SCOPED_TRACE(file.path);
      EXPECT_EQ(file.text, ReadText(install_ + file.path));
      EXPECT_EQ(file.localTime, FileTimeText(install_ + file.path));
    }
    // The runtime file: only the archive's first entry, with its date.
    EXPECT_TRUE(ReadText(install_ + "Runtime\\vsample.dll") == ReadText(PublisherFolder() + "vsample.dll"));
    EXPECT_EQ("2020-03-02 10:20:30", FileTimeText(install_ + "Runtime\\vsample.dll"));
    EXPECT_FALSE(Exists(install_ + "Runtime\\second.txt"));
  }

  // Each program listed with the system's installed programs, and one count
  // per program for each runtime file it needs, however often it was installed.
  void ExpectRecordedAndListed() {
    const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brightwater_";
    struct Entry {
      const char* section;
      const char* name;
      const char* version;
      std::string icon;
    } const entries[] = {{"Editor", "Text Editor", "2.1", install_ + "Editor\\editor.exe"},
                         {"Viewer", "Viewer", "<missing>", install_ + "Viewer\\bin\\view.exe"}};
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.section);
      const std::string key = uninstall + e.section;
      const std::string command = "\"" + install_ + "DARovad.exe\" /uninstall=" + e.section;
      EXPECT_EQ(e.name, MachineText(key, "DisplayName"));
      EXPECT_EQ(e.version, MachineText(key, "DisplayVersion"));
      EXPECT_EQ(Lower(e.icon), Lower(MachineText(key, "DisplayIcon")));
      EXPECT_EQ(command, MachineText(key, "UninstallString"));
      EXPECT_EQ(command + " /quiet", MachineText(key, "QuietUninstallString"));
      EXPECT_NE("<missing>", MachineText(key, "Publisher"));
      EXPECT_EQ(8u, MachineText(key, "InstallDate").size());
      EXPECT_EQ(1, MachineNumber(key, "NoModify"));
      EXPECT_EQ(1, MachineNumber(key, "NoRepair"));
      EXPECT_EQ(1, MachineNumber(key, "EstimatedSize")) << "a few bytes, rounded up to a KiB";
      EXPECT_EQ(0u, ReadText(install_ + "installed\\" + e.section + ".txt").find("darovad-install-record 1\r\n"));
    }
    const std::string shared = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    EXPECT_EQ(2, MachineNumber(shared, install_ + "Common\\common.txt"));
    EXPECT_EQ(2, MachineNumber(shared, install_ + "Common\\extra.txt"));
    EXPECT_EQ(1, MachineNumber(shared, install_ + "Runtime\\vsample.dll"));
  }
};

TEST_F(InstallRun, OnlineInstallsEverythingAndTheInstallFolderThenServesAnOfflineRun) {
  RunToFinish({kEditor, kViewer});
  ASSERT_FALSE(HasFatalFailure());
  std::vector<int> bar;
  ExpectCompleteFinalPage(&bar);
  ExpectWholeSteps(bar, 5);
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("install-complete")));

  EXPECT_EQ(kBothRequests, RequestedPaths());
  ExpectArchivesInCache();
  ExpectInstalled();
  ExpectRecordedAndListed();

  EXPECT_EQ(install_, MachineText("Software\\Brightwater", "InstallPath"));
  EXPECT_EQ(install_ + "Runtime", MachineText("Software\\Brightwater\\Runtime", "Folder"));
  EXPECT_TRUE(MachineKeyExists("Software\\Brightwater\\Editor\\Installed"));

  EXPECT_EQ(Lower(install_ + "DARovad.exe"), Lower(ShortcutTarget("Setup wizard")));
  EXPECT_EQ(Lower(install_ + "Editor\\editor.exe"), Lower(ShortcutTarget("Text Editor")));
  EXPECT_EQ(Lower(install_ + "Viewer\\bin\\view.exe"), Lower(ShortcutTarget("Picture Viewer")));

  // The install folder can run the setup again: the program and the catalogue
  // moved out of the setup folder.
  std::string catalogue = ReadText(install_ + "download\\programlist.ini");
  EXPECT_NE(std::string::npos, catalogue.find("Host=" + WebServerUrl("")));
  EXPECT_TRUE(ReadText(install_ + "DARovad.exe") == ReadText(setup_ + "DARovad.exe"));
  EXPECT_FALSE(Exists(setup_ + "download\\programlist.ini"));
  EXPECT_FALSE(Exists(setup_ + "download"));
  ASSERT_NO_FATAL_FAILURE(CloseWizard());

  // Again, from the install folder and offline: what went missing comes back
  // from the cache.
  for (const char* lost : {"Editor\\docs\\guide.txt", "Viewer\\bin\\view.exe", "Runtime\\vsample.dll"})
    ASSERT_TRUE(DeleteFileA((install_ + lost).c_str())) << lost;
  ClearLogs();
  ASSERT_NO_FATAL_FAILURE(Start(install_));
  ASSERT_NO_FATAL_FAILURE(OpenSelection(kOffline));
  ASSERT_NO_FATAL_FAILURE(SelectAndGoOn({kEditor, kViewer}));
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  ExpectCompleteFinalPage();
  EXPECT_EQ(std::vector<std::string>(), RequestedPaths());
  EXPECT_EQ("", ProxyLog());
  ExpectInstalled();
  ExpectRecordedAndListed();
  EXPECT_EQ(catalogue, ReadText(install_ + "download\\programlist.ini"));
}

// A later start's page 1 says which programs the install folder holds, and which release.
TEST_F(InstallRun, ALaterStartListsTheInstalledProgramsWithTheirRelease) {
  RunToFinish({kEditor, kViewer});
  ASSERT_FALSE(HasFatalFailure());
  ExpectCompleteFinalPage();
  ASSERT_NO_FATAL_FAILURE(CloseWizard());

  // The publisher has released the editor's 2.2 since.
  const std::string catalogue = install_ + "download\\programlist.ini";
  std::string text = ReadText(catalogue);
  const size_t version = text.find("Version=2.1");
  ASSERT_NE(std::string::npos, version);
  ASSERT_TRUE(WriteText(catalogue, text.replace(version, 11, "Version=2.2")));
  ASSERT_NO_FATAL_FAILURE(Start(install_));
  ASSERT_NO_FATAL_FAILURE(OpenSelection(kOffline));
  std::vector<HWND> lists = Descendants(window_, "ListBox");
  ASSERT_EQ(1u, lists.size());
  const std::vector<std::string> expected = {"Text Editor v2.2 (installed: 2.1)", "Viewer (installed)", "Big Tool",
                                             "Notes", "Damaged", "Missing", "Captive"};
  std::vector<std::string> shown;
  EXPECT_TRUE(WaitUntil([&] { return (shown = ListBoxItems(lists[0])) == expected; }, 10000))
      << "shown: " << (shown.empty() ? std::string("nothing") : shown[0] + " | " + shown.back());
  Sleep(300);
  EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath("selection-installed")));
}

TEST_F(InstallRun, DownloadOnlyFillsTheCacheAndInstallsNothing) {
  RunToFinish({kEditor, kViewer}, kDownloadOnly);
  ASSERT_FALSE(HasFatalFailure());
  ExpectCompleteFinalPage();
  EXPECT_EQ(kBothRequests, RequestedPaths());
  ExpectArchivesInCache();

  for (const char* folder : {"Editor", "Viewer", "Common", "Runtime"}) {
    SCOPED_TRACE(folder);
    EXPECT_FALSE(Exists(install_ + folder));
  }
  EXPECT_FALSE(MachineKeyExists("Software\\Brightwater\\Editor"));
  EXPECT_FALSE(MachineKeyExists("Software\\Brightwater\\Runtime"));
  EXPECT_EQ("<missing>", ShortcutTarget("Text Editor"));
  // The install folder still receives the setup, and the Start menu its shortcut.
  EXPECT_EQ(install_, MachineText("Software\\Brightwater", "InstallPath"));
  EXPECT_TRUE(ReadText(install_ + "DARovad.exe") == ReadText(setup_ + "DARovad.exe"));
  EXPECT_TRUE(Exists(install_ + "download\\programlist.ini"));
  EXPECT_EQ(Lower(install_ + "DARovad.exe"), Lower(ShortcutTarget("Setup wizard")));
}

TEST_F(InstallRun, ACurrentRuntimeFileIsLeftOutUnlessTheBoxAsksForIt) {
  // An installed copy newer than the catalogue's date: current.
  ASSERT_TRUE(CreateDirectoryA(install_.c_str(), 0));
  ASSERT_TRUE(CreateDirectoryA((install_ + "Runtime").c_str(), 0));
  ASSERT_TRUE(CopyFileA((PublisherFolder() + "vsample.dll").c_str(), (install_ + "Runtime\\vsample.dll").c_str(), FALSE));
  ASSERT_TRUE(SetFileTimeText(install_ + "Runtime\\vsample.dll", "2024-05-06 07:08:10"));

  // Through the proxy, taken over from the Internet settings; the version check on.
  ASSERT_TRUE(SetUserInternetSetting("ProxyEnable", 1));
  ASSERT_TRUE(SetUserInternetSetting("ProxyServer", "127.0.0.1:" + std::to_string(ProxyPort())));
  RunToFinish({kEditor});
  ASSERT_FALSE(HasFatalFailure());
  // Three steps: the group's two files and the program.
  std::vector<int> bar;
  ExpectCompleteFinalPage(&bar);
  ExpectWholeSteps(bar, 3);
  const std::vector<std::string> withoutRuntime = {"GET /publisher/common.zip", "GET /publisher/extra.zip",
                                                   "GET /publisher/editor.zip"};
  EXPECT_EQ(withoutRuntime, RequestedPaths());
  std::string log = WebServerLog();
  EXPECT_EQ(3, Occurrences(log, "(tinyproxy/")) << log;
  EXPECT_NE(std::string::npos, ProxyLog().find("GET " + WebServerUrl("/publisher/editor.zip")));
  EXPECT_EQ("2024-05-06 07:08:10", FileTimeText(install_ + "Runtime\\vsample.dll"));
  EXPECT_EQ("editor guide", ReadText(install_ + "Editor\\docs\\guide.txt"));
  ASSERT_NO_FATAL_FAILURE(CloseWizard());

  // Straight to the server, with the box checked: the runtime file is fetched,
  // and the newer installed copy still stays.
  DeleteUserInternetSetting("ProxyEnable");
  DeleteUserInternetSetting("ProxyServer");
  ASSERT_NO_FATAL_FAILURE(PlaceCatalogue());
  ClearLogs();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenSelection());
  ASSERT_NO_FATAL_FAILURE(SelectAndGoOn({kEditor}));
  ASSERT_NO_FATAL_FAILURE(CheckBox("&Download runtime files even if up-to-date versions are already installed", true));
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  ExpectCompleteFinalPage();
  std::vector<std::string> requests = RequestedPaths();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ("GET /publisher/rt.zip", requests[0]);
  EXPECT_EQ(0, Occurrences(WebServerLog(), "tinyproxy"));
  EXPECT_EQ("2024-05-06 07:08:10", FileTimeText(install_ + "Runtime\\vsample.dll"));
  EXPECT_TRUE(ReadText(install_ + "download\\publisher\\rt.zip") == ServedFile("/publisher/rt.zip"));
}

}  // namespace
