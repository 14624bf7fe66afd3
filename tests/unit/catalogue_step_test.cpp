// catalogue_step_test.cpp: Next on the welcome page against a scripted server or a catalogue beside the program: the fetch, the list, the description panel, Back and Next, offline, cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "installer/install_record.h"
#include "installer/path_macros.h"
#include "installer/uninstall_entry.h"
#include "registry/registry_ops.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "platform/posix/posix_socket_script.h"
#include "platform/posix/posix_world.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "transfer/command_channel.h"
#include "wizard/catalogue_step.h"
#include "support/meanwhile.h"
#include "support/wizard_test_end.h"

using std::string;
using std::vector;

namespace {

const char* const kCancelQuestion = "Are you sure you want to cancel installation?";
const int kCancelStyle = kBoxYesNo | kBoxIconQuestion | kBoxDefault2;
const char* const kStartText = "Click \"Next\" to start.";

// Each program brings its own edge case. Editor's description has an encoded line break, Viewer is
// reached through [viewer] and NAME in another case and has an empty version, and Tools has no
// description, so its panel stays hidden.
const char* const kDemoCatalogue =
    "[Main]\r\n"
    "Count=3\r\n"
    "Program0=Editor\r\n"
    "Program1=Viewer\r\n"
    "Program2=Tools\r\n"
    "[Editor]\r\n"
    "Name=Text Editor\r\n"
    "Version=2.1\r\n"
    "Description=Edits text.%0D%0ANeeds the common runtime.\r\n"
    "[viewer]\r\n"
    "NAME=Viewer\r\n"
    "Version=\r\n"
    "Description=Shows pictures.\r\n"
    "[Tools]\r\n"
    "Name=Tools\r\n"
    "Version=1.0 beta\r\n";

// Content-Length is counted from the body, so the reply stays consistent whatever catalogue a test
// sends.
string Ok(const string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Every test starts with a shown window, a fresh program folder with no catalogue in it, and
// settings that point at the scripted server. A test queues server replies or plants a file,
// clicks through the wizard and then looks at the window's fields.
class CatalogueStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    // The settings are one global record, so they are saved before the lines below change them and
    // are handed back in TearDown.
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.DefaultFolderName = "Brightwater Software";
    SetupSettings.UserAgentLine = "User-Agent: DARovad/1.2.0\r\n";
    SetupSettings.BaseUrl = "http://catalogue.test";
    programFolder_ = FreshTestFolder();
    // The program's own path decides where the catalogue is kept, so it is set before the window
    // is made. The folder name already ends in a separator, as file names are joined straight onto
    // it.
    SetWorldOwnModule(programFolder_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    // Without a proxy the request goes straight to catalogue.test on port 80, the one peer that is
    // scripted.
    w_->UseProxy->SetValue(0);
  }
  void TearDown() override {
    EndWizardTest(w_, saved_);
  }

  // Looks the peer up by host and port on each call, so replies queued early and requests read
  // later belong to the same script.
  SocketScript& Server() { return ScriptPeer("catalogue.test", "80"); }
  // Queues one connection with one answer. A test that expects a second fetch has to queue again.
  void Serve(const string& catalogue) { Server().Accept().ExpectRequest().Reply(Ok(catalogue)); }
  string BesideProgram() const { return programFolder_ + "download\\programlist.ini"; }


  // The click returns after the whole fetch is over, so tests check the result on the next line
  // without waiting. What happens during the fetch can be seen only from a Meanwhile callback.
  void Next() { w_->cmdNext->RaiseClick(); }
  void Back() { w_->cmdBack->RaiseClick(); }

  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string programFolder_;
};

// ---- The fetch and the list ----

TEST_F(CatalogueStepTest, NextFetchesTheCatalogueBesideTheProgramAndListsItsPrograms) {
  // The 500 pause holds the answer back so that the probe at 200 falls inside the fetch.
  Server().Accept().ExpectRequest().Pause(500).Reply(Ok(kDemoCatalogue));
  // What the window shows while the server is still answering.
  Meanwhile probe;
  // Both start as true, so the checks for false below also fail if the probe never ran.
  bool pageEnabled = true, nextEnabled = true;
  string label, folder;
  probe.After(200, [&] {
    pageEnabled = w_->Page(0)->enabled;
    nextEnabled = w_->cmdNext->enabled;
    label = w_->Label6->caption;
    folder = w_->InstallPath->caption;
  });
  Next();

  EXPECT_FALSE(pageEnabled);
  EXPECT_FALSE(nextEnabled);
  EXPECT_EQ("Downloading program listing...", label);
  // During the fetch this label shows the folder of the program, and afterwards the default
  // install folder. The last check of this test makes sure that the two differ.
  EXPECT_EQ(programFolder_, folder);

  ASSERT_EQ(1u, Server().Requests().size());
  // Position 0 means that the request begins with this line.
  EXPECT_EQ(0u, Server().Requests()[0].find("GET /programlist.ini HTTP/1.1\r\n"));
  EXPECT_EQ(BesideProgram(), w_->CataloguePath);
  EXPECT_TRUE(FileExists(BesideProgram()));

  // The version is joined on as " v" plus its text, and left out with the " v" when it is empty,
  // as for Viewer.
  EXPECT_EQ((vector<string>{"Text Editor v2.1", "Viewer", "Tools v1.0 beta"}), w_->ProgramList->items);
  EXPECT_EQ((vector<int32_t>{0, 1, 2}), w_->ProgramList->itemData);
  EXPECT_EQ(0, w_->ProgramList->SelectedCount());

  EXPECT_EQ(1, w_->CurrentPage);
  EXPECT_TRUE(w_->Page(1)->IsShown());
  EXPECT_FALSE(w_->Page(0)->visible);
  EXPECT_TRUE(w_->Page(0)->enabled);
  EXPECT_TRUE(w_->cmdNext->enabled);
  EXPECT_TRUE(w_->cmdBack->enabled);
  EXPECT_EQ(kStartText, w_->Label6->caption);
  EXPECT_EQ(ExpandPathMacros("$(AppPath)"), w_->InstallPath->caption);
  EXPECT_NE(programFolder_, w_->InstallPath->caption);
}

// Count alone sets the number of rows. " 1.4x" is read as 1.4 and rounded to 1, while Count=3 with
// one program described gives one title and two empty rows. Text that is no number counts as 0,
// and the wizard still goes on to page 1.
TEST_F(CatalogueStepTest, CountDecidesHowManyItemsTheListHolds) {
  struct Case {
    const char* name;
    const char* catalogue;
    vector<string> items;
  };
  const Case cases[] = {
      {"Count=0", "[Main]\r\nCount=0\r\nProgram0=A\r\n[A]\r\nName=A\r\n", {}},
      {"no Count", "[Main]\r\nProgram0=A\r\n[A]\r\nName=A\r\n", {}},
      {"negative", "[Main]\r\nCount=-2\r\nProgram0=A\r\n[A]\r\nName=A\r\n", {}},
      {"not a number", "[Main]\r\nCount=two\r\nProgram0=A\r\n[A]\r\nName=A\r\n", {}},
      {"a number before text, rounded", "[Main]\r\nCount= 1.4x\r\nProgram0=A\r\n[A]\r\nName=A\r\n",
       {"A"}},
      {"more than described: empty texts", "[Main]\r\nCount=3\r\nProgram0=A\r\n[A]\r\nName=A\r\n",
       {"A", "", ""}},
      {"not a catalogue", "\x01\x02garbage\xff\r\n[Main\r\n=Count=2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    // A catalogue left on disk would be used without a fetch, so the previous row's file has to
    // go.
    DeleteOneFile(BesideProgram());
    // A filled list is kept when a catalogue is fetched again, so each row needs a new window to
    // see its own items.
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    Serve(c.catalogue);
    Next();
    EXPECT_EQ(c.items, w_->ProgramList->items);
    EXPECT_EQ(1, w_->CurrentPage);
  }
}

// The count comes from the catalogue, so the list is capped at kMostListedPrograms however large
// the number is.
TEST_F(CatalogueStepTest, AHugeCountListsNoMoreThanAListBoxHolds) {
  Serve("[Main]\r\nCount=2000000000\r\n");
  Next();
  EXPECT_EQ(static_cast<size_t>(kMostListedPrograms), w_->ProgramList->items.size());
}

TEST_F(CatalogueStepTest, WithoutACatalogueTheListStaysEmptyAndBackAndNextFetchAgain) {
  Server().Accept().ExpectRequest().Reply("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  Next();
  EXPECT_TRUE(w_->ProgramList->items.empty());
  // A failed fetch does not hold the user on the welcome page; the list page opens empty.
  EXPECT_EQ(1, w_->CurrentPage);
  EXPECT_FALSE(FileExists(w_->CataloguePath));

  // Boxes are announced before the click that opens them, because the answer is needed while the
  // click is still running.
  ExpectMessageBox("Select a program to install.", kBoxOk, kAnswerOk);
  Next();
  EXPECT_EQ(1, w_->CurrentPage);

  Serve(kDemoCatalogue);
  Back();
  Next();
  // The request that got the 404 and the one after Back: with no file on disk, Next asks the
  // server again.
  EXPECT_EQ(2u, Server().Requests().size());
  EXPECT_EQ(3u, w_->ProgramList->items.size());
}

// ---- What is installed ----

TEST_F(CatalogueStepTest, TheListSaysWhichProgramsTheOfferedFolderHoldsAndWhichRelease) {
  PlantFile(BesideProgram(), kDemoCatalogue);
  const string offered = ExpandPathMacros("$(AppPath)");
  auto record = [](const string& section, const string& lines) {
    return "darovad-install-record 1\r\nsection\t" + section + "\r\nname\tText Editor\r\n" + lines;
  };
  struct Case {
    const char* name;
    vector<std::pair<string, string>> records;  // section, text
    const char* shownVersion;                   // the editor's DisplayVersion; nullptr for none
    vector<string> items;
  };
  const string plain[] = {"Text Editor v2.1", "Viewer", "Tools v1.0 beta"};
  const Case cases[] = {
      {"no records", {}, nullptr, {plain[0], plain[1], plain[2]}},
      {"an empty records folder", {{"", ""}}, "2.0", {plain[0], plain[1], plain[2]}},
      {"the catalogue's release", {{"Editor", record("Editor", "release\t2.1\t\r\n")}}, "2.0",
       {"Text Editor v2.1 (installed)", plain[1], plain[2]}},
      {"an older release", {{"Editor", record("Editor", "release\t2.0\t\r\n")}}, nullptr,
       {"Text Editor v2.1 (installed: 2.0)", plain[1], plain[2]}},
      {"a release where the catalogue gives no version", {{"Viewer", record("Viewer", "release\t0.9\t\r\n")}},
       nullptr, {plain[0], "Viewer (installed: 0.9)", plain[2]}},
      {"a record from before the release line: the entry's version", {{"Editor", record("Editor", "")}}, "1.9",
       {"Text Editor v2.1 (installed: 1.9)", plain[1], plain[2]}},
      {"neither known", {{"Editor", record("Editor", "")}}, nullptr,
       {"Text Editor v2.1 (installed)", plain[1], plain[2]}},
      {"the program recorded under another section", {{"OldEditor", record("OldEditor", "release\t2.0\t\r\n")}},
       nullptr, {plain[0], plain[1], plain[2]}},
      {"a damaged release line: the entry's version", {{"Editor", record("Editor", "release\t2.0\tnot-a-pin\r\n")}},
       "1.9", {"Text Editor v2.1 (installed: 1.9)", plain[1], plain[2]}},
      {"not a record at all", {{"Tools", "\x01\x02garbage"}}, nullptr, {plain[0], plain[1], "Tools v1.0 beta (installed)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(HostPathOf(InstallRecordFolder(offered)));
    DeleteRegValue(UninstallEntryKey("Editor") + "DisplayVersion");
    if (c.shownVersion != nullptr) {
      CreateRegValue(UninstallEntryKey("Editor"));
      SetRegValue(UninstallEntryKey("Editor") + "DisplayVersion", RegValue(string(c.shownVersion)), kRegSz);
    }
    for (const auto& [section, text] : c.records) {
      if (section.empty()) EnsureFolder(InstallRecordFolder(offered));
      else PlantFile(InstallRecordPath(offered, section), text);
    }
    ResetPosixHost();
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->OfflineInstall->SetValue(1);
    Next();
    EXPECT_EQ(offered, w_->InstallPath->caption);
    EXPECT_EQ(c.items, w_->ProgramList->items);
  }
  // Only the text: the description still reads the catalogue.
  w_->ProgramList->ToggleItem(2);
  EXPECT_FALSE(w_->DescBack->visible);
  w_->ProgramList->ToggleItem(0);
  EXPECT_EQ("Text Editor\r\n\r\nEdits text.\r\nNeeds the common runtime.", w_->FileDesc->caption);
  // The offered folder is the machine's, not this test's own.
  std::filesystem::remove_all(HostPathOf(InstallRecordFolder(offered)));
}

// ---- Back and Next ----

TEST_F(CatalogueStepTest, BackAndNextWithTheCatalogueOnDiskKeepEverything) {
  Serve(kDemoCatalogue);
  Next();
  w_->ProgramList->ToggleItem(2);
  w_->InstallPath->SetCaption("D:\\Chosen\\");
  Back();
  Next();
  // Still the single connection of the first Next. With the file on disk the second one goes
  // through without the network, and the folder and the selection stay as the user left them.
  EXPECT_EQ(1, Server().Attempts());
  EXPECT_EQ(1, w_->CurrentPage);
  EXPECT_EQ("D:\\Chosen\\", w_->InstallPath->caption);
  EXPECT_EQ(3u, w_->ProgramList->items.size());
  EXPECT_EQ((vector<bool>{false, false, true}), w_->ProgramList->selected);
}

TEST_F(CatalogueStepTest, ADeletedCatalogueIsFetchedAgainAndTheListKept) {
  Serve(kDemoCatalogue);
  Next();
  w_->ProgramList->ToggleItem(0);
  w_->InstallPath->SetCaption("D:\\Chosen\\");
  Back();
  // Deleting the file is what sets this test apart from the one before: it forces a new fetch.
  ASSERT_TRUE(DeleteOneFile(w_->CataloguePath));
  // A different catalogue this time: the list still shows the first one's programs.
  Serve("[Main]\r\nCount=1\r\nProgram0=Other\r\n[Other]\r\nName=Other\r\n");
  Next();
  EXPECT_EQ(2u, Server().Requests().size());
  EXPECT_EQ(BesideProgram(), w_->CataloguePath);
  // A new fetch sets the folder back to the default and loses D:\Chosen\, although the list and
  // its selection survive.
  EXPECT_EQ(ExpandPathMacros("$(AppPath)"), w_->InstallPath->caption);
  EXPECT_EQ((vector<string>{"Text Editor v2.1", "Viewer", "Tools v1.0 beta"}), w_->ProgramList->items);
  EXPECT_EQ((vector<bool>{true, false, false}), w_->ProgramList->selected);
  EXPECT_EQ(1, w_->CurrentPage);
}

TEST_F(CatalogueStepTest, AChangedCatalogueShowsInTheDescriptionAndTheNextFill) {
  PlantFile(BesideProgram(), kDemoCatalogue);
  w_->OfflineInstall->SetValue(1);
  Next();
  ASSERT_EQ(3u, w_->ProgramList->items.size());
  PlantFile(BesideProgram(),
            "[Main]\r\nCount=1\r\nProgram0=Other\r\n[Other]\r\nName=Other\r\nDescription=Changed.\r\n");
  w_->ProgramList->ToggleItem(0);
  // The panel reads the catalogue file when the item is clicked, while the row still shows the
  // title from the first fill. Item 0 is therefore described by the new file's Program0: its name,
  // an empty line, then the description.
  EXPECT_EQ("Other\r\n\r\nChanged.", w_->FileDesc->caption);

  // A new window fills its list from the file as it is now.
  w_ = std::make_unique<SetupMain>();
  w_->Show();
  // The offline choice belongs to the window, so it has to be made again in the new one.
  w_->OfflineInstall->SetValue(1);
  Next();
  EXPECT_EQ((vector<string>{"Other"}), w_->ProgramList->items);
}

// ---- A catalogue over its bound ----

const char kTooLargeBox[] =
    "The program listing (programlist.ini) is larger than 16 MiB, so setup does not read it.  Nothing of it is used.";

TEST_F(CatalogueStepTest, ACatalogueFetchedOverItsBoundIsRefusedAndLeavesTheCache) {
  string body = kDemoCatalogue;
  body.resize(static_cast<size_t>(kMostCatalogueBytes) + 1, ' ');
  Serve(body);
  ExpectMessageBox(kTooLargeBox, kBoxOk | kBoxIconCritical, kAnswerOk);
  Next();
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_EQ(0, w_->CurrentPage);
  EXPECT_TRUE(w_->Page(0)->enabled);
  EXPECT_TRUE(w_->cmdNext->enabled);
  EXPECT_TRUE(w_->ProgramList->items.empty());
  EXPECT_EQ("", w_->CataloguePath);
  EXPECT_FALSE(FileExists(BesideProgram())) << "not kept to pass later for a current copy";
}

TEST_F(CatalogueStepTest, OfflineACatalogueOverItsBoundIsRefusedAndTheUsersCopyStays) {
  // A GiB long, the catalogue at its start: read whole, it would be listed.
  PlantLongFile(BesideProgram(), kDemoCatalogue, int64_t{1} << 30);
  w_->OfflineInstall->SetValue(1);
  ExpectMessageBox(kTooLargeBox, kBoxOk | kBoxIconCritical, kAnswerOk);
  Next();
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_EQ(0, Server().Attempts());
  EXPECT_EQ(0, w_->CurrentPage);
  EXPECT_TRUE(w_->ProgramList->items.empty());
  EXPECT_EQ("", w_->CataloguePath);
  EXPECT_TRUE(FileExists(BesideProgram()));
}

// ---- Offline and cancel ----

TEST_F(CatalogueStepTest, OfflineTheCatalogueBesideTheProgramIsUsedWithoutNetwork) {
  PlantFile(BesideProgram(), kDemoCatalogue);
  w_->OfflineInstall->SetValue(1);
  Next();
  EXPECT_EQ(0, Server().Attempts());
  EXPECT_EQ(BesideProgram(), w_->CataloguePath);
  EXPECT_EQ(3u, w_->ProgramList->items.size());
  EXPECT_EQ(1, w_->CurrentPage);
}

TEST_F(CatalogueStepTest, CancelDuringTheFetchLeavesPageZeroDisabledBehindTheCanceledPage) {
  // The answer is held back for 3000 and the user cancels at 1000, well inside the fetch.
  Server().Accept().ExpectRequest().Pause(3000).Reply(Ok(kDemoCatalogue));
  Meanwhile user;
  user.After(1000, [&] {
    ExpectMessageBox(kCancelQuestion, kCancelStyle, kAnswerYes);
    w_->cmdCancel->RaiseClick();
  });
  Next();
  EXPECT_TRUE(w_->SetupCanceled);
  // CurrentPage stays at 0 although page 3 is the one on show, so after a cancel it does not tell
  // which page is visible.
  EXPECT_EQ(0, w_->CurrentPage);
  EXPECT_TRUE(w_->Page(3)->IsShown());
  EXPECT_FALSE(w_->Page(0)->visible);
  EXPECT_FALSE(w_->Page(0)->enabled);
  EXPECT_FALSE(w_->Page(1)->visible);
  EXPECT_TRUE(w_->ProgramList->items.empty());
  EXPECT_EQ("&Close", w_->cmdCancel->caption);
  EXPECT_FALSE(w_->cmdNext->visible);
}

// ---- The description panel ----

TEST_F(CatalogueStepTest, DescriptionPanelFollowsTheFocusItem) {
  Serve(kDemoCatalogue);
  Next();
  Control& list = *w_->ProgramList;

  // Focus without a focus item: nothing to describe.
  list.SetFocus();
  EXPECT_FALSE(w_->DescBack->visible);

  // The rows run in order on one window and each starts from the state the last one left. The
  // third hides the panel that the second had opened, and the last needs the panel shown by the
  // row before it.
  struct Case {
    const char* name;
    std::function<void()> act;
    bool shown;
    const char* text;  // FileDesc when shown
  };
  const Case cases[] = {
      {"click on the first: %0D%0A is a line break", [&] { list.ToggleItem(0); }, true,
       "Text Editor\r\n\r\nEdits text.\r\nNeeds the common runtime."},
      {"click on one with a description", [&] { list.ToggleItem(1); }, true,
       "Viewer\r\n\r\nShows pictures."},
      {"click on one without a description", [&] { list.ToggleItem(2); }, false, nullptr},
      {"focus item moved without a click, then focus again",
       [&] {
         // Moving the focus item from code does not count as a click; the panel catches up when
         // the list gets the focus back.
         list.SetListIndex(0);
         w_->cmdNext->SetFocus();
         list.SetFocus();
       },
       true, "Text Editor\r\n\r\nEdits text.\r\nNeeds the common runtime."},
      {"lost focus", [&] { w_->cmdNext->SetFocus(); }, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(c.shown, w_->DescBack->visible);
    // Rows that hide the panel have a null text, which must not be compared.
    if (c.shown) EXPECT_EQ(c.text, w_->FileDesc->caption);
  }
}

}  // namespace
