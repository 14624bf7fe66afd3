// install_room_test.cpp: the install run's check of the room on the disk before its first download: the box with the numbers, Retry, Cancel, and a quiet run's exit code.
#include "unit/install_run_fixture.h"

#include "app/unattended_answers.h"
#include "app/unattended_run.h"
#include "platform/posix/posix_disk_space.h"

namespace {

// The runtime file's catalogue size, 100000 bytes, counts in 25 clusters in
// the cache and as many in rt1: 200 KB on C:, where the install folder lies.
const char kNoRoom[] =
    "Not enough room on the disk: the installation needs 200 KB on C:, 146 KB free.  Click Retry once you have "
    "made room, or Cancel to end the installation.";
const int kNoRoomStyle = kBoxRetryCancel | kBoxIconExclamation;

// The user makes room while the box is up.
void MakeRoom(const string&, int, int) { SetWorldFreeSpace('C', 1 << 30); }

// Every box a run without a person answered, and how.
vector<string> answered;
void NoteAnswer(const string& text, int, int answer) { answered.push_back(text + " -> " + std::to_string(answer)); }

class InstallRoomTest : public InstallRunTest {
 protected:
  void SetUp() override {
    InstallRunTest::SetUp();
    SetWorldFreeSpace('C', 150000);
  }
  void TearDown() override {
    SetMessageBoxWatcher(nullptr);
    SetMessageBoxAnswerer(nullptr);
    ResetUnattendedAnswers();
    SetWorldFreeSpace('C', -1);
    InstallRunTest::TearDown();
  }
  string SizedCatalogue() const {
    return "[Main]\r\nCount=1\r\nHost=http://pub.test\r\nProgram0=Editor\r\n"
           "[Editor]\r\nName=Text Editor\r\nProgram=/files/editor.zip\r\nEXEFile=game.exe\r\n"
           "InstallTo=$(AppPath)Editor\r\nRuntimeCount=1\r\n"
           "File0=/rt/one.zip|$(AppPath)rt1|no||no|Thu, 06 May 2004 07:08:00 GMT|100000|1.0.0.0\r\n";
  }
};

TEST_F(InstallRoomTest, RetryOnceThereIsRoomGoesOnWithTheRun) {
  ReachReadyPage(SizedCatalogue(), {0}, install_);
  ExpectMessageBox(kNoRoom, kNoRoomStyle, kAnswerRetry);
  SetMessageBoxWatcher(MakeRoom);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("game.zip"));
  Finish();

  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_EQ((vector<string>{"GET /rt/one.zip HTTP/1.1", "GET /files/editor.zip HTTP/1.1"}), RequestLines());
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  ASSERT_NE(nullptr, w_->LastInstallRun());
  EXPECT_FALSE(w_->LastInstallRun()->LackedRoom());
  AdvanceVirtualClock(1500);
}

TEST_F(InstallRoomTest, CancelEndsTheRunIncompleteBeforeAnythingIsFetched) {
  ReachReadyPage(SizedCatalogue(), {0}, install_);
  ExpectMessageBox(kNoRoom, kNoRoomStyle, kAnswerCancel);
  Finish();

  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_TRUE(RequestLines().empty());
  ASSERT_NE(nullptr, w_->LastInstallRun());
  const InstallRun& run = *w_->LastInstallRun();
  EXPECT_TRUE(run.LackedRoom());
  vector<string> failed;
  for (const InstallOutcome& o : run.FileOutcomes()) failed.push_back(o.what + ": " + o.why);
  for (const InstallOutcome& o : run.ProgramOutcomes()) failed.push_back(o.what + ": " + o.why);
  EXPECT_EQ((vector<string>{"http://pub.test/rt/one.zip: not enough room on the disk",
                            "http://pub.test/files/editor.zip: not enough room on the disk",
                            "Editor: not enough room on the disk"}),
            failed);
  EXPECT_FALSE(w_->SetupCanceled);
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
  EXPECT_TRUE(w_->Page(3)->IsShown());
  EXPECT_EQ("Installation incomplete", w_->FinalTitle->caption);
}

TEST_F(InstallRoomTest, OnlyDownloadingNeedsTheCachesRoomAlone) {
  ReachReadyPage(SizedCatalogue(), {0}, install_);
  w_->DownloadOnly->SetValue(1);
  Serve(FixtureBytes("runtime.zip"));
  Serve(FixtureBytes("game.zip"));
  Finish();
  EXPECT_TRUE(ShownMessageBoxes().empty()) << "100 KB for the cache fits in 146 KB";
  EXPECT_EQ(2u, RequestLines().size());
  AdvanceVirtualClock(1500);
}

// Nothing can be told of a program's archive before it comes; once it is at
// hand, its central directory says: game.zip's two files take 8 KB.
TEST_F(InstallRoomTest, AnArchiveThatCameIsCheckedBeforeItIsUnpacked) {
  SetWorldFreeSpace('C', 4096);
  ReachReadyPage(SizedCatalogue().substr(0, SizedCatalogue().find("RuntimeCount")), {0}, install_);
  Serve(FixtureBytes("game.zip"));
  ExpectMessageBox("Not enough room on the disk: the installation needs 8.0 KB on C:, 4.0 KB free.  Click Retry once "
                   "you have made room, or Cancel to end the installation.",
                   kNoRoomStyle, kAnswerCancel);
  Finish();

  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_EQ(1u, RequestLines().size());
  EXPECT_EQ(kMissing, Contents(install_ + "Editor\\game.exe"));
  ASSERT_NE(nullptr, w_->LastInstallRun());
  const InstallRun& run = *w_->LastInstallRun();
  EXPECT_TRUE(run.LackedRoom());
  ASSERT_EQ(1u, run.FileOutcomes().size()) << "its outcome as it came is changed, not doubled";
  EXPECT_EQ("not enough room on the disk", run.FileOutcomes()[0].why);
  ASSERT_EQ(1u, run.ProgramOutcomes().size());
  EXPECT_EQ("not enough room on the disk", run.ProgramOutcomes()[0].why);
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
}

TEST_F(InstallRoomTest, AQuietRunEndsWithFiveAndNothingFetched) {
  PlantFile(OwnCatalogue(), SizedCatalogue());
  w_->CataloguePath = OwnCatalogue();
  SetMessageBoxAnswerer(UnattendedAnswer);
  answered.clear();
  SetMessageBoxWatcher(NoteAnswer);
  CommandLineChoices choices;
  choices.quiet = true;
  choices.allPrograms = true;
  choices.folder = install_;
  string reason;
  EXPECT_EQ(kExitFolderUnusable, RunUnattended(*w_, choices, &reason)) << reason;
  EXPECT_TRUE(RequestLines().empty());
  EXPECT_EQ(vector<string>{string(kNoRoom) + " -> " + std::to_string(kAnswerCancel)}, answered)
      << "no retry: nobody is there to make room";
  AdvanceVirtualClock(1500);
}

}  // namespace
