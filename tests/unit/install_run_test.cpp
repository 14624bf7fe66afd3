// install_run_test.cpp: the install run behind Finish on a shown SetupMain against a scripted server: what lands where, the registry, shortcuts, progress, the end texts, skips and cancel.
#include "unit/install_run_fixture.h"

#include "installer/install_journal.h"

namespace {

// ---- A whole run ----

TEST_F(InstallRunTest, TwoProgramsAndThreeRuntimeFilesAreFetchedOnceEachAndInstalled) {
  ReachReadyPage(Catalogue(), {0, 1}, install_);
  w_->AddIcons->SetValue(1);
  ServeFiveFiles();
  ClearRecordedCanvas();
  CaptionWatch watch(*w_->Label3);
  Finish();

  EXPECT_EQ((vector<string>{"GET /rt/one.zip HTTP/1.1", "GET /rt/two.zip HTTP/1.1", "GET /rt/three.zip HTTP/1.1",
                            "GET /files/editor.zip HTTP/1.1", "GET /files/viewer.zip HTTP/1.1"}),
            RequestLines());
  EXPECT_EQ((vector<string>{"20%", "40%", "60%", "80%", "100%"}), DrawnPercentages(*w_->ProgressTotal));
  for (const char* url : {"http://pub.test/rt/one.zip", "http://pub.test/rt/two.zip", "http://pub.test/rt/three.zip",
                          "http://pub.test/files/editor.zip", "http://pub.test/files/viewer.zip"}) {
    SCOPED_TRACE(url);
    EXPECT_NE(watch.seen.end(), std::find(watch.seen.begin(), watch.seen.end(), "Downloading " + string(url) + " ..."));
  }

  // Remembered, copied, moved.
  EXPECT_EQ(install_, GetRegValue(SetupSettings.MachineRegistryRoot + "InstallPath").AsText());
  EXPECT_EQ(kSetupBytes, Contents(install_ + "DARovad.exe"));
  EXPECT_EQ(Catalogue(), Contents(install_ + "download\\programlist.ini"));
  EXPECT_EQ(install_ + "download\\programlist.ini", w_->CataloguePath);
  EXPECT_FALSE(FileExists(OwnCatalogue()));
  EXPECT_FALSE(FolderExists(programFolder_ + "download"));

  // Downloaded into the install folder's cache and installed.
  for (const char* cached : {"rt\\one.zip", "rt\\two.zip", "rt\\three.zip", "files\\editor.zip", "files\\viewer.zip"})
    EXPECT_TRUE(FileExists(install_ + "download\\" + cached)) << cached;
  for (const char* folder : {"rt1\\", "rt2\\", "rt3\\"}) {
    EXPECT_EQ("MZ component", Contents(install_ + folder + "comp.dll")) << folder;
    EXPECT_EQ("second", Contents(install_ + folder + "extra.txt")) << folder;
  }
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ("level one", Contents(install_ + "Editor\\data\\level.txt"));
  EXPECT_EQ("MZ top game", Contents(install_ + "game.exe"));
  EXPECT_TRUE(KeyExists(newKey_));

  EXPECT_EQ(install_ + "DARovad.exe", LinkTarget("Setup wizard"));
  EXPECT_EQ(install_ + "Editor\\game.exe", LinkTarget("Text Editor"));
  EXPECT_EQ(install_ + "game.exe", LinkTarget("Picture Viewer"));

  // The run's end on page 2, then the final page 1500 ms later.
  EXPECT_EQ("", w_->Label3->caption);
  EXPECT_EQ("Installation complete.", w_->Label4->caption);
  EXPECT_EQ("Downloading and installing selected programs...", w_->Label5->caption);
  EXPECT_FALSE(w_->AddIcons->visible);
  EXPECT_FALSE(w_->NoVersionCheck->visible);
  EXPECT_FALSE(w_->ProgressFile->visible);
  EXPECT_TRUE(w_->ProgressTotal->visible);
  EXPECT_FALSE(w_->cmdBack->enabled);
  EXPECT_FALSE(w_->cmdNext->enabled);
  EXPECT_FALSE(w_->cmdCancel->enabled);
  EXPECT_TRUE(w_->DelayEnd->enabled);
  const string designTitle = w_->FinalTitle->caption;
  AdvanceVirtualClock(1500);
  EXPECT_TRUE(w_->Page(3)->IsShown());
  EXPECT_EQ(designTitle, w_->FinalTitle->caption);
  EXPECT_EQ("Installation of selected programs has been completed successfully.", w_->FinalMessage->caption);
  EXPECT_FALSE(w_->NotInstalledList->visible);
  EXPECT_FALSE(w_->OpenLog->visible);
  EXPECT_EQ("&Close", w_->cmdCancel->caption);
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
}

// ---- Options ----

TEST_F(InstallRunTest, DownloadOnlyFetchesEverythingAndInstallsNothing) {
  // Both programs are fetched as in a full run, and then it is checked that none of the installing
  // steps followed.
  ReachReadyPage(Catalogue(), {0, 1}, install_);
  w_->DownloadOnly->SetValue(1);
  w_->AddIcons->SetValue(1);
  ServeFiveFiles();
  Finish();

  EXPECT_EQ(5u, Server().Requests().size());
  for (const char* cached : {"rt\\one.zip", "rt\\two.zip", "rt\\three.zip", "files\\editor.zip", "files\\viewer.zip"})
    EXPECT_TRUE(FileExists(install_ + "download\\" + cached)) << cached;
  // The install folder holds the copied program and the cache, and nothing unpacked. NamesIn would
  // show rt1, Editor or game.exe here if an archive had been opened.
  EXPECT_EQ((vector<string>{"DARovad.exe", "download"}), NamesIn(install_));
  EXPECT_FALSE(KeyExists(newKey_));
  // Nothing installed, nothing recorded, counted or listed.
  for (const char* section : {"Editor", "Viewer"}) EXPECT_FALSE(RegKeyExists(UninstallEntryKey(section))) << section;
  for (const char* rt : {"rt1\\comp.dll", "rt2\\comp.dll", "rt3\\comp.dll"})
    EXPECT_EQ(0, SharedFileCount(install_ + rt)) << rt;
  // The wizard's own shortcut is made even so, since the setup program it points to was copied;
  // the programs' shortcuts would have no target.
  EXPECT_EQ(install_ + "DARovad.exe", LinkTarget("Setup wizard"));
  EXPECT_EQ(kMissing, LinkTarget("Text Editor"));
  EXPECT_EQ("Installation complete.", w_->Label4->caption);
}

TEST_F(InstallRunTest, InstallingIntoTheProgramsOwnFolderCopiesAndMovesNothing) {
  // Source and target are one folder here, so a copy would write the program over itself and a
  // move would delete the catalogue it had just written.
  ReachReadyPage(Catalogue(), {0}, programFolder_);
  w_->AddIcons->SetValue(1);
  ServeFiveFiles();
  Finish();

  EXPECT_EQ(OwnCatalogue(), w_->CataloguePath);
  EXPECT_EQ(Catalogue(), Contents(OwnCatalogue()));
  EXPECT_EQ(kSetupBytes, Contents(programFolder_ + "DARovad.exe"));
  EXPECT_EQ("MZ top game", Contents(programFolder_ + "Editor\\game.exe"));
  // Editor needs three runtime files and its own archive. The fifth reply scripted above is not
  // used.
  EXPECT_EQ(4u, Server().Requests().size());
  EXPECT_EQ("Installation complete.", w_->Label4->caption);
  // The shortcut is made all the same.
  EXPECT_EQ(programFolder_ + "DARovad.exe", LinkTarget("Setup wizard"));
}

// Any spelling of darovad.exe is copied as DARovad.exe, while a program renamed to something else
// keeps the name it was given.
TEST_F(InstallRunTest, TheSetupProgramIsCopiedUnderItsRightName) {
  struct Case {
    const char* own;
    vector<string> copied;
  };
  const Case cases[] = {
      {"darovad.exe", {"DARovad.exe", "download"}},
      {"DAROVAD.EXE", {"DARovad.exe", "download"}},
      {"WebSetup.exe", {"WebSetup.exe", "download"}},
  };
  // One program with one archive keeps each case to a single connection.
  const string catalogue = "[Main]\r\nCount=1\r\nHost=http://pub.test\r\nProgram0=Tiny\r\n"
                           "[Tiny]\r\nName=Tiny\r\nProgram=/files/tiny.zip\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    // Each case needs a new host and new folders: the copy made by the case before would otherwise
    // be listed with this one's.
    ResetPosixHost();
    programFolder_ = FreshTestFolder();
    install_ = FreshTestFolder() + "Target\\";
    UseOwnName(c.own);
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->UseProxy->SetValue(0);
    // Only downloading keeps the folder to two names. Tiny has no InstallTo, so an install would
    // add the contents of game.zip to the list.
    w_->DownloadOnly->SetValue(1);
    ReachReadyPage(catalogue, {0}, install_);
    Serve(FixtureBytes("game.zip"));
    Finish();
    EXPECT_EQ(c.copied, NamesIn(install_));
    EXPECT_EQ(kSetupBytes, Contents(install_ + c.copied[0]));
  }
}

TEST_F(InstallRunTest, ACurrentRuntimeFileIsLeftOutOfTheTotalUnlessTheVersionCheckIsOff) {
  // comp.dll stands in rt1 already; a one-field install specification makes it current.
  PlantFile(install_ + "rt1\\comp.dll", "MZ older");
  const string catalogue =
      "[Main]\r\nCount=1\r\nHost=http://pub.test\r\nProgram0=Editor\r\n"
      "[Editor]\r\nName=Text Editor\r\nProgram=/files/editor.zip\r\nRuntimeCount=2\r\n"
      "File0=/rt/one.zip|$(AppPath)rt1\r\nFile0DllName=comp.dll\r\nFile1=/rt/two.zip|$(AppPath)rt2\r\n";
  // With the check on, rt1 is current and two files remain, giving 50 and 100 percent. With it off
  // there are three, and 200 / 3 = 66.67 is cut to 66.
  struct Case {
    bool noVersionCheck;
    vector<string> requests;
    vector<string> percentages;
  };
  const Case cases[] = {
      {false, {"GET /rt/two.zip HTTP/1.1", "GET /files/editor.zip HTTP/1.1"}, {"50%", "100%"}},
      {true,
       {"GET /rt/one.zip HTTP/1.1", "GET /rt/two.zip HTTP/1.1", "GET /files/editor.zip HTTP/1.1"},
       {"33%", "66%", "100%"}},
  };
  // The case with the check on has to run first: it leaves the planted comp.dll alone, and the
  // second case then fetches over it. rt2 has no DllName to look for and is fetched both times.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noVersionCheck);
    ResetPosixHost();
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->UseProxy->SetValue(0);
    ReachReadyPage(catalogue, {0}, install_);
    w_->NoVersionCheck->SetValue(c.noVersionCheck ? 1 : 0);
    // Starts at 1 because the last request is for the program's archive, which the line after the
    // loop serves. That makes one runtime archive in the first case and two in the second.
    for (size_t i = 1; i < c.requests.size(); ++i) Serve(FixtureBytes("runtime.zip"));
    Serve(FixtureBytes("game.zip"));
    ClearRecordedCanvas();
    Finish();
    EXPECT_EQ(c.requests, RequestLines());
    EXPECT_EQ(c.percentages, DrawnPercentages(*w_->ProgressTotal));
  }
}

TEST_F(InstallRunTest, OfflineEverythingComesFromBesideTheProgramAndTheCatalogueStays) {
  ReachReadyPage(Catalogue(), {0}, install_);
  w_->OfflineInstall->SetValue(1);
  // The archives lie under the same relative paths that the online run uses for its cache, but
  // beside the setup program instead of in the install folder.
  for (const char* name : {"rt\\one.zip", "rt\\two.zip", "rt\\three.zip"})
    PlantFile(programFolder_ + "download\\" + name, FixtureBytes("runtime.zip"));
  PlantFile(programFolder_ + "download\\files\\editor.zip", FixtureBytes("game.zip"));
  Finish();

  // Counts attempts to connect and not just requests, so a connection opened and dropped would
  // show too.
  EXPECT_EQ(0, Server().Attempts());
  // Unlike in an online run, the catalogue is neither moved nor copied, and CataloguePath still
  // names the one beside the program. The setup program itself is copied as usual.
  EXPECT_EQ(OwnCatalogue(), w_->CataloguePath);
  EXPECT_EQ(Catalogue(), Contents(OwnCatalogue()));
  EXPECT_EQ(kMissing, Contents(install_ + "download\\programlist.ini"));
  EXPECT_EQ(kSetupBytes, Contents(install_ + "DARovad.exe"));
  EXPECT_EQ("MZ component", Contents(install_ + "rt3\\comp.dll"));
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ("Installation complete.", w_->Label4->caption);
}

TEST_F(InstallRunTest, ACatalogueGoneBeforeFinishIsFetchedIntoTheInstallFolder) {
  ReachReadyPage(Catalogue(), {1}, install_);
  // Deleted only after the ready page is reached, since the program list was made from this file.
  // The run then has a selection but no catalogue to look it up in.
  ASSERT_TRUE(DeleteOneFile(OwnCatalogue()));
  // The first connection has to answer with the catalogue, because the run learns from it what to
  // fetch next. Viewer needs Common and its own archive, hence two runtime files and no one.zip.
  Serve(Catalogue());
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("game.zip"));
  CaptionWatch watch(*w_->Label3);
  Finish();

  EXPECT_EQ((vector<string>{"GET /programlist.ini HTTP/1.1", "GET /rt/two.zip HTTP/1.1", "GET /rt/three.zip HTTP/1.1",
                            "GET /files/viewer.zip HTTP/1.1"}),
            RequestLines());
  // Guards seen[0] below, which would read past the end of an empty list.
  ASSERT_FALSE(watch.seen.empty());
  EXPECT_EQ("Downloading program listing...", watch.seen[0]);
  EXPECT_EQ(install_ + "download\\programlist.ini", w_->CataloguePath);
  EXPECT_EQ(Catalogue(), Contents(w_->CataloguePath));
  EXPECT_EQ("MZ top game", Contents(install_ + "game.exe"));
}

// ---- Failures and cancel ----

TEST_F(InstallRunTest, ASkippedDownloadMakesTheRunIncompleteAndTheRunGoesOn) {
  ReachReadyPage(Catalogue(), {0, 1}, install_);
  ServeWithTheSecondFileSkipped();
  Finish();

  EXPECT_EQ((vector<string>{"GET /rt/one.zip HTTP/1.1", "GET /rt/three.zip HTTP/1.1", "GET /files/editor.zip HTTP/1.1",
                            "GET /files/viewer.zip HTTP/1.1"}),
            RequestLines());
  EXPECT_EQ(kMissing, Contents(install_ + "rt2\\comp.dll"));
  EXPECT_EQ("MZ component", Contents(install_ + "rt3\\comp.dll"));
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ("MZ top game", Contents(install_ + "game.exe"));
  EXPECT_TRUE(KeyExists(newKey_));

  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
  EXPECT_TRUE(w_->Page(3)->IsShown());
  EXPECT_EQ("Installation incomplete", w_->FinalTitle->caption);
  EXPECT_EQ("Installation of one or more selected programs or required components failed.",
            w_->FinalMessage->caption);
}

// A login page that a network serves in place of every download, with 200:
// the files it stands for were not delivered, and none of it stays in the
// cache, where the next run would take it as current.
TEST_F(InstallRunTest, APageServedInPlaceOfAnArchiveIsNotDeliveredAndLeavesTheCache) {
  const string page = "<html><body>Please log in to use this network.</body></html>";
  for (bool downloadOnly : {false, true}) {
    SCOPED_TRACE(downloadOnly ? "download only" : "installing");
    ReachReadyPage(Catalogue(), {0}, install_);
    w_->DownloadOnly->SetValue(downloadOnly ? 1 : 0);
    Serve(FixtureBytes("runtime.zip"));
    Serve(page);
    Serve(FixtureBytes("runtime.zip"));
    Serve(page);
    Finish();

    EXPECT_EQ(4u, Server().Requests().size());
    EXPECT_FALSE(FileExists(install_ + "download\\rt\\two.zip"));
    EXPECT_FALSE(FileExists(install_ + "download\\files\\editor.zip"));
    EXPECT_TRUE(FileExists(install_ + "download\\rt\\three.zip"));
    EXPECT_EQ(downloadOnly ? kMissing : "MZ component", Contents(install_ + "rt3\\comp.dll"));
    EXPECT_EQ(kMissing, Contents(install_ + "rt2\\comp.dll"));
    EXPECT_EQ(kMissing, Contents(install_ + "Editor\\game.exe"));
    EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
    AdvanceVirtualClock(1500);
    EXPECT_EQ("Installation incomplete", w_->FinalTitle->caption);
    EXPECT_EQ((vector<string>{"Text Editor: a damaged archive", "two.zip: a damaged archive"}),
              ShownLines(*w_->NotInstalledList));
    if (!downloadOnly) {
      // A fresh wizard and folders for the next case.
      ASSERT_NO_FATAL_FAILURE(EndWizardTest(w_, saved_));
      SetUp();
    }
  }
}

// A part cut short is no archive yet either, but it is the start of one: it
// stays in the cache for the next run to resume.
TEST_F(InstallRunTest, AnArchiveCutShortKeepsItsPartForTheNextRun) {
  ReachReadyPage(Catalogue(), {0}, install_);
  // The reply promises 5000 bytes, sends 40 and closes, so the client can tell that 4960 are
  // missing.
  const string part = FixtureBytes("runtime.zip").substr(0, 40);
  Server().Accept().ExpectRequest().Reply("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + part).Close();
  // The replies for two.zip, three.zip and the program's archive, in the order the run asks for
  // them.
  for (int i = 0; i < 3; ++i) Serve(i < 2 ? FixtureBytes("runtime.zip") : FixtureBytes("game.zip"));
  Finish();

  // Exactly the 40 bytes received, neither deleted nor filled up, since a resumed download
  // continues from the end of the part.
  EXPECT_EQ(part, Contents(install_ + "download\\rt\\one.zip"));
  EXPECT_EQ(kMissing, Contents(install_ + "rt1\\comp.dll"));
  EXPECT_EQ("MZ component", Contents(install_ + "rt2\\comp.dll"));
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
}

// The run keeps what became of every file and program, and why, for the window
// and the log to tell: a runtime file found current, one not delivered, one
// delivered, an archive with a damaged entry, and a page in place of an archive.
TEST_F(InstallRunTest, TheRunKeepsWhatBecameOfEachFileAndProgramAndWhy) {
  PlantFile(install_ + "rt1\\comp.dll", "MZ older");
  string catalogue = Catalogue();
  catalogue.replace(catalogue.find("File1=Common"), 0, "File0DllName=comp.dll\r\n");
  ReachReadyPage(catalogue, {0, 1}, install_);
  Server().IgnoreConnect();
  ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("crc.zip"));
  ExpectMessageBox("CRC error in file \"damaged.txt\"", kBoxOk | kBoxIconExclamation, kAnswerOk);
  Serve("<html>Please log in.</html>");
  Finish();
  ASSERT_NE(nullptr, w_->LastInstallRun());
  const InstallRun& run = *w_->LastInstallRun();

  auto line = [](const string& what, int kind, const string& why, int failure) {
    return what + " " + std::to_string(kind) + " " + why + " " + std::to_string(failure);
  };
  auto lines = [&line](const vector<InstallOutcome>& outcomes) {
    vector<string> out;
    for (const InstallOutcome& o : outcomes) out.push_back(line(o.what, o.kind, o.why, o.failure));
    return out;
  };
  EXPECT_EQ((vector<string>{
                line("http://pub.test/rt/one.zip", kOutcomeCurrent, "the installed file is current", kFailureNone),
                line("http://pub.test/rt/two.zip", kOutcomeFailed, "it could not be downloaded", kFailureUnreachable),
                line("http://pub.test/rt/three.zip", kOutcomeDelivered, "", kFailureNone),
                line("http://pub.test/files/editor.zip", kOutcomeFailed, "an entry of it is damaged", kFailureDamaged),
                line("http://pub.test/files/viewer.zip", kOutcomeFailed, "what came is not a zip archive",
                     kFailureDamaged)}),
            lines(run.FileOutcomes()));
  EXPECT_EQ((vector<string>{line("Editor", kOutcomeFailed, "its archive is damaged", kFailureDamaged),
                            line("Viewer", kOutcomeFailed, "its archive: what came is not a zip archive",
                                 kFailureDamaged)}),
            lines(run.ProgramOutcomes()));
  EXPECT_EQ(4, run.TotalSteps());
  EXPECT_EQ(4, run.DoneSteps());
  EXPECT_EQ(install_, run.InstallFolder());
  // The damaged copy left the cache, so that the next run fetches it whole; the good one stays.
  EXPECT_FALSE(FileExists(install_ + "download\\files\\editor.zip"));
  EXPECT_TRUE(FileExists(install_ + "download\\rt\\three.zip"));
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
  // The final page names the programs by their names and the runtime file by its own.
  EXPECT_EQ("Installation of one or more selected programs or required components failed.", w_->FinalMessage->caption);
  EXPECT_EQ((vector<string>{"Text Editor: a damaged archive", "Viewer: a damaged archive",
                            "two.zip: could not connect or timed out"}),
            ShownLines(*w_->NotInstalledList));
  EXPECT_TRUE(w_->NotInstalledList->IsShown());
  EXPECT_FALSE(w_->OpenLog->visible) << "no log is open";
}

// ---- Pinned files ----

// Editor's files with the catalogue's hashes for all but /rt/three.zip.
string PinnedCatalogue(const string& catalogue) {
  // The key for two.zip is in upper case while the catalogue asks for /rt/two.zip, so a pin must
  // be found without regard to case. three.zip is left out on purpose and shows how a file without
  // a pin is treated.
  const string runtime = Sha256Hex(FixtureBytes("runtime.zip"));
  return catalogue + "[SHA256]\r\n/rt/one.zip=" + runtime + "\r\n/RT/TWO.ZIP=" + runtime +
         "\r\n/files/editor.zip=" + Sha256Hex(FixtureBytes("game.zip")) + "\r\n";
}

// One changed byte in a runtime archive and in the program's own.
TEST_F(InstallRunTest, APinnedFileThatDoesNotMatchIsNotInstalled) {
  ReachReadyPage(PinnedCatalogue(Catalogue()), {0}, install_);
  string runtime = FixtureBytes("runtime.zip"), game = FixtureBytes("game.zip");
  // Flipping one bit in the middle keeps the length as it was, so neither Content-Length nor the
  // size of the file gives the change away; the hash has to.
  runtime[runtime.size() / 2] ^= 1;
  game[game.size() / 2] ^= 1;
  Serve(FixtureBytes("runtime.zip"));
  Serve(runtime);
  Serve(FixtureBytes("runtime.zip"));
  Serve(game);
  // One box for each changed file, in the order of the downloads. Each is answered with Ignore, so
  // no file is asked for a second time and four requests remain.
  for (const char* path : {"/rt/two.zip", "/files/editor.zip"}) {
    ExpectMessageBox("The file " + string(path) + " that was downloaded is not the one the publisher released "
                     "(its SHA-256 does not match).  Click Retry to download it again,\r\n"
                     "Ignore to skip this file, or Abort to cancel installation.",
                     kChoiceStyle, kAnswerIgnore);
  }
  Finish();

  EXPECT_EQ(4u, Server().Requests().size());
  EXPECT_EQ("MZ component", Contents(install_ + "rt1\\comp.dll"));
  EXPECT_EQ(kMissing, Contents(install_ + "rt2\\comp.dll"));
  EXPECT_FALSE(FileExists(install_ + "download\\rt\\two.zip"));
  EXPECT_EQ("MZ component", Contents(install_ + "rt3\\comp.dll")) << "unpinned, no key: as before";
  EXPECT_EQ(kMissing, Contents(install_ + "Editor\\game.exe"));
  EXPECT_FALSE(FileExists(install_ + "download\\files\\editor.zip"));
  // Here the program's own archive was refused, so its key is not made. Compare a skipped runtime
  // file, after which the key is still there.
  EXPECT_FALSE(KeyExists(newKey_));
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
}

TEST_F(InstallRunTest, UnderAKeyAFileWithoutAPinIsNeverFetched) {
  // It is the presence of an entry in the list that matters here: with one, a file that has no pin
  // is refused before any request, where without a key three.zip was fetched and installed.
  SetupSettings.PublisherKeys.resize(1);
  ReachReadyPage(PinnedCatalogue(Catalogue()), {0}, install_);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("game.zip"));
  Finish();

  // Three replies were scripted for four files, and the missing request must be the one for
  // three.zip. Its absence alone makes the run incomplete.
  EXPECT_EQ((vector<string>{"GET /rt/one.zip HTTP/1.1", "GET /rt/two.zip HTTP/1.1", "GET /files/editor.zip HTTP/1.1"}),
            RequestLines());
  EXPECT_EQ("MZ component", Contents(install_ + "rt2\\comp.dll"));
  EXPECT_EQ(kMissing, Contents(install_ + "rt3\\comp.dll"));
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
}

TEST_F(InstallRunTest, CancelDuringADownloadEndsTheRunAfterThatFile) {
  ReachReadyPage(Catalogue(), {0, 1}, install_);
  Serve(FixtureBytes("runtime.zip"));
  Server().Accept().ExpectRequest().Pause(3000).Reply(Ok(FixtureBytes("runtime.zip")));
  ServeFiveFiles();
  Meanwhile user;
  CancelAfter(user, 1000);
  Finish();

  EXPECT_TRUE(w_->SetupCanceled);
  EXPECT_EQ(2u, Server().Requests().size());
  EXPECT_EQ("MZ component", Contents(install_ + "rt1\\comp.dll"));
  EXPECT_EQ(kMissing, Contents(install_ + "rt2\\comp.dll"));
  EXPECT_EQ(kMissing, Contents(install_ + "Editor\\game.exe"));
  EXPECT_FALSE(KeyExists(newKey_));
  // The end texts are not set and the canceled page stays.
  EXPECT_EQ("Installation progress", w_->Label4->caption);
  EXPECT_FALSE(w_->DelayEnd->enabled);
  EXPECT_TRUE(w_->Page(3)->IsShown());
  EXPECT_EQ("Setup canceled", w_->FinalTitle->caption);
  EXPECT_EQ("&Close", w_->cmdCancel->caption);
  // What the cancel kept from installing, the file it was fetching among it, under the canceled text.
  EXPECT_EQ((vector<string>{"Text Editor: canceled", "Viewer: canceled", "two.zip: canceled", "three.zip: canceled"}),
            ShownLines(*w_->NotInstalledList));
  EXPECT_TRUE(w_->NotInstalledList->visible);
  EXPECT_EQ(0u, w_->FinalMessage->caption.find("The wizard was interrupted"));
}

// ---- Local names ----

TEST_F(InstallRunTest, AFileReceivedUnderAnotherPathThanItsLocalNameIsInstalledFromThere) {
  // The runtime file's RealName differs from its URL's path; the program's
  // archive is redirected to a mirror.
  const string catalogue =
      "[Main]\r\nCount=1\r\nHost=http://pub.test\r\nProgram0=Editor\r\n"
      "[Editor]\r\nName=Text Editor\r\nProgram=/files/editor.zip\r\nEXEFile=game.exe\r\n"
      "InstallTo=$(AppPath)Editor\r\nRuntimeCount=1\r\n"
      "File0=/rt/one.zip|$(AppPath)rt1\r\nFile0RealName=local/one.zip\r\n";
  ReachReadyPage(catalogue, {0}, install_);
  Serve(FixtureBytes("runtime.zip"));
  // The redirect and the file are answered on one connection: there is a second ExpectRequest but
  // no second Accept. The length of 0 tells the client that the first reply is over.
  Server().Accept().ExpectRequest()
      .Reply("HTTP/1.1 302 Found\r\nLocation: /mirror/editor.zip\r\nContent-Length: 0\r\n\r\n")
      .ExpectRequest().Reply(Ok(FixtureBytes("game.zip")));
  Finish();

  // The cache follows the path a file really came from, /rt/one.zip and after the redirect
  // /mirror/editor.zip. The install step has to use that place, because nothing lies under the
  // local name.
  EXPECT_EQ(kMissing, Contents(install_ + "download\\local\\one.zip"));
  EXPECT_TRUE(FileExists(install_ + "download\\rt\\one.zip"));
  EXPECT_TRUE(FileExists(install_ + "download\\mirror\\editor.zip"));
  EXPECT_EQ("MZ component", Contents(install_ + "rt1\\comp.dll"));
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ("Installation complete.", w_->Label4->caption);
}

// ---- The catalogue's move ----

TEST_F(InstallRunTest, ACatalogueThatCannotBeCopiedStaysBesideTheProgram) {
  // The folder is made before writing below it is denied, so the run finds it but cannot put the
  // catalogue into it. The rest of the install folder stays writable, which is why the setup
  // program is still copied.
  EnsureFolder(install_ + "download");
  DenyWorldWrites(install_ + "download\\");
  ReachReadyPage(Catalogue(), {0}, install_);
  // The catalogue is fetched again into the install folder; with the copy still
  // beside the program the engine offers it, and the user gives up.
  Server().IgnoreConnect();
  ExpectMessageBox("Could not connect.  Do you want to switch to offline installation mode?",
                   kBoxYesNo | kBoxIconExclamation, kAnswerNo);
  // The second question follows from the No to the first: staying online leaves retry, ignore or
  // abort. Abort ends the run as canceled.
  ExpectMessageBox("Click Retry to try downloading the file again,\r\n"
                   "Ignore to skip this file, or Abort to cancel installation.",
                   kChoiceStyle, kAnswerAbort);
  Finish();

  // A move may delete its source only after the copy has succeeded; otherwise the user would be
  // left without any catalogue.
  EXPECT_EQ(Catalogue(), Contents(OwnCatalogue()));
  EXPECT_EQ(kMissing, Contents(install_ + "download\\programlist.ini"));
  EXPECT_TRUE(w_->SetupCanceled);
  EXPECT_EQ(kSetupBytes, Contents(install_ + "DARovad.exe"));
}

// ---- What an install records ----

class InstallRecordRunTest : public InstallRunTest {
 protected:
  // The base SetUp must run first. It saves the settings before these two are changed, so the end
  // of the test can put them back too.
  void SetUp() override {
    InstallRunTest::SetUp();
    // Expected again as Publisher in the uninstall entry, and the address below as URLInfoAbout.
    SetupSettings.ProductFamily = "Brightwater Software";
    SetupSettings.WebUrl = "http://www.brightwater.example/";
    valueKey_ = FreshTestKey();
  }

  // Editor needs rt1 by its first entry (registered, with a value) and the
  // group Common; Viewer needs Common and rt4. rt3 and rt4 stand already, so
  // their entries are found current and not fetched; Common's rt2 is fetched
  // once for both.
  string RecordCatalogue() const {
    // The entries with a DllName can be found current, while rt1 has none and is fetched on every
    // run. Only Editor has a Version, so Viewer shows what an entry looks like without one.
    return "[Main]\r\nCount=2\r\nHost=http://pub.test\r\nProgram0=Editor\r\nProgram1=Viewer\r\n"
           "[Editor]\r\nName=Text Editor\r\nVersion=2.1\r\nProgram=/files/editor.zip\r\nEXEFile=game.exe\r\n"
           "InstallTo=$(AppPath)Editor\r\nNewRegKey=" + newKey_ + "\r\n"
           "RuntimeCount=2\r\nFile0=/rt/one.zip|$(AppPath)rt1|yes|no\r\n"
           "File0SetValue=" + valueKey_ + "Library|$(AppPath)rt1\\comp.dll\r\nFile1=Common\r\n"
           "[Common]\r\nCount=2\r\nFile0=/rt/two.zip|$(AppPath)rt2\r\nFile0DllName=comp.dll\r\n"
           "File1=/rt/three.zip|$(AppPath)rt3\r\nFile1DllName=comp.dll\r\n"
           "[Viewer]\r\nName=Viewer\r\nProgram=/files/viewer.zip\r\nLinkName=Picture Viewer\r\nEXEFile=game.exe\r\n"
           "RuntimeCount=2\r\nFile0=Common\r\nFile1=/rt/four.zip|$(AppPath)rt4\r\nFile1DllName=comp.dll\r\n";
  }

  // A fresh window on the same machine, for a second run.
  void NewWindow() {
    // SetUp is not called again, so folders, keys and settings stay, and the second run meets what
    // the first one left. Only the host with its server script and the window are new.
    ResetPosixHost();
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->UseProxy->SetValue(0);
  }

  // The record's text as written, and the line of a file as it stands now.
  string RecordText(const string& section) const { return Contents(InstallRecordPath(install_, section)); }
  // Size and stamp are read from the disk at the time of the call, because the stamp cannot be
  // known in advance. A missing file fails here, with its path in the message.
  string FileLine(const string& path) const {
    int64_t size = -1, stamp = -1;
    EXPECT_TRUE(ReadFileStamp(path, &size, &stamp)) << path;
    return "file\t" + path + "\t" + std::to_string(size) + "\t" + std::to_string(stamp) + "\r\n";
  }
  // A number comes out as its digits, so text and number values can share one table. Where the
  // kind matters it has to be checked separately.
  string EntryValue(const string& section, const string& name) const {
    return GetRegValue(UninstallEntryKey(section) + name).AsText();
  }

  string valueKey_;
};

TEST_F(InstallRecordRunTest, TwoProgramsSharingAGroupAreRecordedCountedAndListed) {
  PlantFile(install_ + "rt3\\comp.dll", "MZ theirs");
  PlantFile(install_ + "rt4\\comp.dll", "MZ theirs");
  SetWorldFileTrusted(install_ + "rt1\\comp.dll", true);
  ReachReadyPage(RecordCatalogue(), {0, 1}, install_);
  w_->AddIcons->SetValue(1);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("game.zip"));
  Serve(FixtureBytes("game.zip"));
  Finish();
  ASSERT_EQ((vector<string>{"GET /rt/one.zip HTTP/1.1", "GET /rt/two.zip HTTP/1.1", "GET /files/editor.zip HTTP/1.1",
                            "GET /files/viewer.zip HTTP/1.1"}),
            RequestLines());
  const string t = install_;

  EXPECT_EQ("darovad-install-record 1\r\nsection\tEditor\r\nname\tText Editor\r\nrelease\t2.1\t\r\n"
            "folder\t" + t + "Editor\\\r\n"
            "made-folder\t" + t + "Editor\\\r\nmade-folder\t" + t + "Editor\\data\\\r\n"
            "made-folder\t" + t + "rt1\\\r\nmade-folder\t" + t + "rt2\\\r\n" +
            FileLine(t + "Editor\\game.exe") + FileLine(t + "Editor\\data\\level.txt") +
            "shortcut\t" + group_ + "\tText Editor\t1\r\nregistry-key\t" + newKey_ + "\t0\r\n"
            "runtime-file\t" + t + "rt1\\comp.dll\tinstalled\t0\t1\r\n"
            "runtime-file\t" + t + "rt2\\comp.dll\tinstalled\t0\t0\r\n"
            "runtime-file\t" + t + "rt2\\extra.txt\tinstalled\t0\t0\r\n"
            "runtime-file\t" + t + "rt3\\comp.dll\tcurrent\t1\t0\r\n"
            "registry-value\t" + valueKey_ + "Library\t0\t" + t + "rt1\\comp.dll\r\n",
            RecordText("Editor"));
  EXPECT_EQ("darovad-install-record 1\r\nsection\tViewer\r\nname\tViewer\r\nrelease\t\t\r\nfolder\t" + t + "\r\n"
            "made-folder\t" + t + "data\\\r\nmade-folder\t" + t + "rt2\\\r\n" +
            FileLine(t + "game.exe") + FileLine(t + "data\\level.txt") +
            "shortcut\t" + group_ + "\tPicture Viewer\t1\r\n"
            "runtime-file\t" + t + "rt2\\comp.dll\tinstalled\t0\t0\r\n"
            "runtime-file\t" + t + "rt2\\extra.txt\tinstalled\t0\t0\r\n"
            "runtime-file\t" + t + "rt3\\comp.dll\tcurrent\t1\t0\r\n"
            "runtime-file\t" + t + "rt4\\comp.dll\tcurrent\t1\t0\r\n",
            RecordText("Viewer"));

  // One count per program that needs the file, fetched or found current; a
  // mark only where setup put a file that none stood in place of.
  struct Shared {
    const char* path;
    int32_t count;
    bool placed;
  } const shared[] = {{"rt1\\comp.dll", 1, true}, {"rt2\\comp.dll", 2, true}, {"rt2\\extra.txt", 2, true},
                      {"rt3\\comp.dll", 2, false}, {"rt4\\comp.dll", 1, false}};
  for (const Shared& s : shared) {
    SCOPED_TRACE(s.path);
    EXPECT_EQ(s.count, SharedFileCount(t + s.path));
    EXPECT_EQ(s.placed, PlacedBySetup(t + s.path));
  }

  struct Value {
    const char* name;
    string editor, viewer;
  } const values[] = {
      {"DisplayName", "Text Editor", "Viewer"},
      {"DisplayVersion", "2.1", ""},
      {"Publisher", "Brightwater Software", "Brightwater Software"},
      {"URLInfoAbout", "http://www.brightwater.example/", "http://www.brightwater.example/"},
      {"InstallLocation", t + "Editor\\", t},
      {"DisplayIcon", t + "Editor\\game.exe", t + "game.exe"},
      {"EstimatedSize", "1", "1"},
      {"NoModify", "1", "1"},
      {"NoRepair", "1", "1"},
      {"UninstallString", "\"" + t + "DARovad.exe\" /uninstall=Editor", "\"" + t + "DARovad.exe\" /uninstall=Viewer"},
      {"QuietUninstallString", "\"" + t + "DARovad.exe\" /uninstall=Editor /quiet",
       "\"" + t + "DARovad.exe\" /uninstall=Viewer /quiet"},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(v.editor, EntryValue("Editor", v.name));
    EXPECT_EQ(v.viewer, EntryValue("Viewer", v.name));
  }
  for (const char* section : {"Editor", "Viewer"}) {
    const RegValue size = GetRegValue(UninstallEntryKey(section) + "EstimatedSize");
    EXPECT_EQ(RegValue::kNumber, size.kind) << "a DWORD";
    const string date = EntryValue(section, "InstallDate");
    EXPECT_EQ(8u, date.size()) << date;
    EXPECT_EQ(string::npos, date.find_first_not_of("0123456789")) << date;
  }
  EXPECT_TRUE(SetupSettings.InstallSucceeded);
}

// A new release replaces the old one whole: what it lacks goes, unless
// somebody changed it since; what the first run found keeps its word.
TEST_F(InstallRecordRunTest, InstallingAgainRemovesWhatTheNewReleaseLacksUnlessChangedAndCountsNothingTwice) {
  PlantFile(install_ + "rt3\\comp.dll", "MZ theirs");
  ReachReadyPage(RecordCatalogue(), {0}, install_);
  w_->AddIcons->SetValue(1);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("game.zip"));
  Finish();
  InstallRecord first;
  ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &first));

  // Again, with an archive that holds other files and no game.exe; rt1 has no
  // DllName and is fetched again, the group's files are found current. The
  // user changed level.txt meanwhile.
  PlantFile(install_ + "Editor\\data\\level.txt", "my own level");
  NewWindow();
  ReachReadyPage(RecordCatalogue(), {0}, install_);
  w_->AddIcons->SetValue(1);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("runtime.zip"));
  Finish();
  ASSERT_EQ((vector<string>{"GET /rt/one.zip HTTP/1.1", "GET /files/editor.zip HTTP/1.1"}), RequestLines());

  const string t = install_;
  InstallRecord again;
  ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &again));
  vector<string> files;
  for (const RecordedFile& file : again.files) files.push_back(file.path);
  EXPECT_EQ((vector<string>{t + "Editor\\data\\level.txt", t + "Editor\\comp.dll", t + "Editor\\extra.txt"}),
            files);
  EXPECT_FALSE(FileExists(t + "Editor\\game.exe"));
  EXPECT_EQ("my own level", Contents(t + "Editor\\data\\level.txt"));
  EXPECT_EQ("MZ component", Contents(t + "Editor\\comp.dll"));
  EXPECT_FALSE(FileExists(InstallJournalPath(install_, "Editor")));
  EXPECT_EQ(first.folders, again.folders);
  // What the first run found and did stays: the group it made, the key it made, the files it put in place.
  EXPECT_EQ(first.shortcutName, again.shortcutName);
  EXPECT_TRUE(again.madeGroup);
  EXPECT_FALSE(again.regKeyExisted);
  ASSERT_EQ(first.runtimeFiles.size(), again.runtimeFiles.size());
  for (size_t i = 0; i < first.runtimeFiles.size(); ++i) {
    SCOPED_TRACE(first.runtimeFiles[i].path);
    EXPECT_EQ(first.runtimeFiles[i].path, again.runtimeFiles[i].path);
    EXPECT_EQ(first.runtimeFiles[i].outcome, again.runtimeFiles[i].outcome);
    EXPECT_EQ(first.runtimeFiles[i].existedBefore, again.runtimeFiles[i].existedBefore);
    EXPECT_EQ(1, SharedFileCount(again.runtimeFiles[i].path));
  }
  ASSERT_EQ(1u, again.values.size());
  EXPECT_FALSE(again.values[0].existedBefore);
  EXPECT_EQ(0, again.damagedLines);
  // The entry speaks of the release that stands: its files, and no executable.
  EXPECT_EQ("1", EntryValue("Editor", "EstimatedSize"));
  EXPECT_EQ("", EntryValue("Editor", "DisplayIcon"));
}

// The release an install of the catalogue's archive brought, with its pin;
// an older copy from the download folder standing in for a fetch that failed
// leaves the record at the release it had, so that /update tries again.
TEST_F(InstallRecordRunTest, TheRecordTakesTheReleaseOnlyOfTheCataloguesArchive) {
  PlantFile(install_ + "rt3\\comp.dll", "MZ theirs");
  const string pin = Sha256Hex(FixtureBytes("game.zip"));
  ReachReadyPage(RecordCatalogue() + "[SHA256]\r\n/files/editor.zip=" + pin + "\r\n", {0}, install_);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("game.zip"));
  Finish();
  InstallRecord record;
  ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &record));
  EXPECT_TRUE(record.releaseKnown);
  EXPECT_EQ("2.1", record.version);
  EXPECT_EQ(pin, record.pin);

  NewWindow();
  string newer = RecordCatalogue();
  newer.replace(newer.find("Version=2.1"), 11, "Version=2.2");
  ReachReadyPage(newer, {0}, install_);
  Serve(FixtureBytes("runtime.zip"));
  Server().IgnoreConnect();
  ExpectMessageBox("Could not connect.  Do you want to switch to offline installation mode?",
                   kBoxYesNo | kBoxIconExclamation, kAnswerNo);
  ExpectMessageBox("Click Retry to try downloading the file again,\r\n"
                   "Ignore to skip this file, or Abort to cancel installation.",
                   kChoiceStyle, kAnswerIgnore);
  Finish();
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe")) << "the copy at hand was installed";
  ASSERT_TRUE(ReadInstallRecord(InstallRecordPath(install_, "Editor"), &record));
  EXPECT_EQ("2.1", record.version);
  EXPECT_EQ(pin, record.pin);
}

}  // namespace
