// install_run_fixture.h: a shown SetupMain on page 2 against a scripted server, for the install run's tests: catalogues, serving, the ready page, what landed.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "forms/setup_main.h"
#include "host/posix/posix_canvas.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "installer/install_journal.h"
#include "installer/install_record.h"
#include "installer/shared_files.h"
#include "installer/uninstall_entry.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "platform/posix/posix_socket_script.h"
#include "platform/posix/posix_toolkit.h"
#include "platform/posix/posix_world.h"
#include "platform/setup_toolkit.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "support/meanwhile.h"
#include "support/sha256_hex.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "transfer/command_channel.h"
#include "support/wizard_test_end.h"

namespace {

using std::string;
using std::vector;

const char* const kMissing = "<missing>";
const char* const kSetupBytes = "MZ the setup program";
const char* const kCancelQuestion = "Are you sure you want to cancel installation?";
const int kCancelStyle = kBoxYesNo | kBoxIconQuestion | kBoxDefault2;
const char* const kCouldNotConnect =
    "Could not connect.  Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
const int kChoiceStyle = kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2;

inline string FixtureBytes(const string& name) {
  std::ifstream in(string(DAROVAD_ZIP_FIXTURES) + "/" + name, std::ios::binary);
  return string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline string Ok(const string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

inline string Contents(const string& path) { return ReadFileOr(path, kMissing); }

// The names a folder holds on disk, with their letter case.
inline vector<string> NamesIn(const string& folder) {
  vector<string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(HostPathOf(folder), error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The percentages TotalBar drew, each run of one value once.
inline vector<string> DrawnPercentages(const Control& box) {
  vector<string> drawn;
  for (const CanvasOp& op : RecordedCanvasOps(box))
    if (op.kind == kCanvasText && (drawn.empty() || drawn.back() != op.text)) drawn.push_back(op.text);
  return drawn;
}

// A label's lines, as the final page's list shows them.
inline vector<string> ShownLines(const Control& label) {
  vector<string> lines;
  for (size_t at = 0; at < label.caption.size();) {
    size_t end = label.caption.find("\r\n", at);
    if (end == string::npos) end = label.caption.size();
    lines.push_back(label.caption.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Keeps every caption a label shows while the run waits on the network.
class CaptionWatch : public Form {
 public:
  explicit CaptionWatch(const Control& label) : Form("CaptionWatch"), label_(label) {
    Control* timer = &Add(kTimer, "Watch", nullptr, 0, 0, 0, 0);
    timer->interval = 10;
    timer->Timer = [this] {
      if (seen.empty() || seen.back() != label_.caption) seen.push_back(label_.caption);
    };
    Show();
    timer->SetEnabled(true);
  }
  vector<string> seen;

 private:
  const Control& label_;
};

class InstallRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    ResetPosixToolkit();
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.DefaultFolderName = "Brightwater Software";
    SetupSettings.UserAgentLine = "User-Agent: DARovad/1.2.0\r\n";
    SetupSettings.BaseUrl = "http://pub.test";
    programFolder_ = FreshTestFolder();
    // A group of its own per test: the world's Start menu outlives the test.
    group_ = "Brightwater " + FileNamePart(programFolder_.substr(0, programFolder_.size() - 1));
    SetupSettings.StartMenuGroup = group_;
    newKey_ = FreshTestKey() + "Editor";
    install_ = FreshTestFolder() + "Target\\";
    UseOwnName("DARovad.exe");
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->UseProxy->SetValue(0);
  }
  void TearDown() override {
    DenyWorldWrites("");
    EndWizardTest(w_, saved_);
  }

  void UseOwnName(const string& name) {
    PlantFile(programFolder_ + name, kSetupBytes);
    SetWorldOwnModule(programFolder_ + name, ModuleVersion{1, 2, 0, 1});
  }

  // Two programs and three runtime files: Editor needs one single entry and the
  // group Common of two; Viewer needs Common only, fetched once for both.
  string Catalogue() const {
    return "[Main]\r\nCount=2\r\nHost=http://pub.test\r\nProgram0=Editor\r\nProgram1=Viewer\r\n"
           "[Editor]\r\nName=Text Editor\r\nProgram=/files/editor.zip\r\nEXEFile=game.exe\r\n"
           "InstallTo=$(AppPath)Editor\r\nNewRegKey=" + newKey_ + "\r\n"
           "RuntimeCount=2\r\nFile0=/rt/one.zip|$(AppPath)rt1\r\nFile1=Common\r\n"
           "[Common]\r\nCount=2\r\nFile0=/rt/two.zip|$(AppPath)rt2\r\nFile1=/rt/three.zip|$(AppPath)rt3\r\n"
           "[Viewer]\r\nName=Viewer\r\nProgram=/files/viewer.zip\r\nLinkName=Picture Viewer\r\n"
           "EXEFile=game.exe\r\nRuntimeCount=1\r\nFile0=Common\r\n";
  }
  string OwnCatalogue() const { return programFolder_ + "download\\programlist.ini"; }

  SocketScript& Server() { return ScriptPeer("pub.test", "80"); }
  // Each file on its own connection, answered after a little while.
  void Serve(const string& body) { Server().Accept().ExpectRequest().Pause(100).Reply(Ok(body)); }
  void ServeFiveFiles() {
    for (int i = 0; i < 3; ++i) Serve(FixtureBytes("runtime.zip"));
    for (int i = 0; i < 2; ++i) Serve(FixtureBytes("game.zip"));
  }
  // Both programs' five files, but the second runtime file's server stays
  // silent until the connection gives up, and the box is answered Ignore.
  void ServeWithTheSecondFileSkipped() {
    Serve(FixtureBytes("runtime.zip"));
    Server().IgnoreConnect();
    ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);
    Serve(FixtureBytes("runtime.zip"));
    Serve(FixtureBytes("game.zip"));
    Serve(FixtureBytes("game.zip"));
  }

  // From the welcome page, with the catalogue where the catalogue step leaves it,
  // to the ready page with these programs selected.
  void ReachReadyPage(const string& catalogue, const vector<int>& selected, const string& installFolder) {
    PlantFile(OwnCatalogue(), catalogue);
    w_->CataloguePath = OwnCatalogue();
    w_->cmdNext->RaiseClick();
    for (int i : selected) w_->ProgramList->ToggleItem(i);
    w_->InstallPath->SetCaption(installFolder);
    w_->cmdNext->RaiseClick();
    ASSERT_EQ(2, w_->CurrentPage);
    ASSERT_EQ("&Finish", w_->cmdNext->caption);
  }
  void Finish() { w_->cmdNext->RaiseClick(); }
  // The user presses Cancel once the run has taken this long, and answers Yes.
  void CancelAfter(Meanwhile& user, int milliseconds) {
    user.After(milliseconds, [this] {
      ExpectMessageBox(kCancelQuestion, kCancelStyle, kAnswerYes);
      w_->cmdCancel->RaiseClick();
    });
  }

  vector<string> RequestLines() {
    vector<string> lines;
    for (const string& request : Server().Requests()) lines.push_back(request.substr(0, request.find("\r\n")));
    return lines;
  }
  string Link(const string& name) const { return StartMenuProgramsFolder() + group_ + "\\" + name + ".lnk"; }
  string LinkTarget(const string& name) const {
    WorldShellLink link;
    return ReadWorldShellLink(Link(name), &link) ? link.target : kMissing;
  }
  bool KeyExists(const string& keyPath) const {
    string parent = DirectoryPart(keyPath.substr(0, keyPath.size()));
    for (int32_t i = 0;; ++i) {
      string name = EnumRegKey(parent, i);
      if (name.empty()) return false;
      if (name == FileNamePart(keyPath)) return true;
    }
  }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string programFolder_, install_, group_, newKey_;
};


}  // namespace
