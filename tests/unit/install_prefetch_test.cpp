// install_prefetch_test.cpp: the next archive fetched while a big one unpacks, with the run's boxes, log and outcomes in their usual order.
#include "unit/install_run_fixture.h"

#include "files/run_log.h"
#include "installer/uninstall_entry.h"
#include "platform/message_box.h"

namespace {

// How many requests the server had seen when each box came up.
vector<size_t> requestsAtBox;
SocketScript* watchedServer = nullptr;

void NoteRequestsAtBox(const string& text, int, int) {
  requestsAtBox.push_back(watchedServer->Requests().size());
  LogEvent("Box: " + text);
}

class InstallPrefetchTest : public InstallRunTest {
 protected:
  void SetUp() override {
    InstallRunTest::SetUp();
    requestsAtBox.clear();
    watchedServer = &Server();
    SetMessageBoxWatcher(NoteRequestsAtBox);
    log_ = install_ + "..\\run.log";
    ASSERT_TRUE(OpenRunLog(log_));
  }
  void TearDown() override {
    CloseRunLog();
    SetMessageBoxWatcher(nullptr);
    InstallRunTest::TearDown();
  }
  // The log's lines without their times.
  vector<string> LogTexts() {
    vector<string> texts;
    const string log = Contents(log_);
    for (size_t at = 0; at < log.size();) {
      size_t end = log.find("\r\n", at);
      if (end == string::npos) end = log.size();
      texts.push_back(log.substr(at + 25, end - at - 25));
      at = end + 2;
    }
    return texts;
  }
  size_t Where(const vector<string>& texts, const string& start) {
    size_t found = 0, count = 0;
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i].compare(0, start.size(), start) == 0) found = i, ++count;
    EXPECT_EQ(1u, count) << start;
    return found;
  }
  // Both programs chosen; the three runtime files and the editor's archive
  // served, the viewer's left to the test.
  void ReachReadyAndServeUpToTheEditor(const string& editorFixture) {
    ReachReadyPage(Catalogue(), {0, 1}, install_);
    for (int i = 0; i < 3; ++i) Serve(FixtureBytes("runtime.zip"));
    Serve(FixtureBytes(editorFixture));
  }
  string log_;
};

// The viewer's archive is asked for before the editor's damaged entry is
// reported, yet the log and the boxes keep the order of a run that fetched it
// after: the editor's box, its roll-back, then the viewer's GET.
TEST_F(InstallPrefetchTest, TheNextArchiveComesWhileABigOneUnpacksAndTheRunKeepsItsOrder) {
  ReachReadyAndServeUpToTheEditor("bigcrc.zip");
  Serve(FixtureBytes("game.zip"));
  ExpectMessageBox("CRC error in file \"data\\damaged.txt\"", kBoxOk | kBoxIconExclamation, kAnswerOk);
  Finish();

  EXPECT_EQ((vector<string>{"GET /rt/one.zip HTTP/1.1", "GET /rt/two.zip HTTP/1.1", "GET /rt/three.zip HTTP/1.1",
                            "GET /files/editor.zip HTTP/1.1", "GET /files/viewer.zip HTTP/1.1"}),
            RequestLines());
  EXPECT_EQ((vector<size_t>{5}), requestsAtBox);
  EXPECT_EQ(kMissing, Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ("MZ top game", Contents(install_ + "game.exe"));
  EXPECT_TRUE(FileExists(install_ + "download\\files\\viewer.zip"));

  const vector<string> texts = LogTexts();
  const size_t box = Where(texts, "Box: CRC error in file");
  EXPECT_LT(box, Where(texts, "Not written: " + install_ + "Editor\\data\\damaged.txt: its entry is damaged"));
  const size_t rolledBack = Where(texts, "Rolled back Editor");
  const size_t viewer = Where(texts, "GET http://pub.test/files/viewer.zip: HTTP/1.1 200 OK");
  EXPECT_LT(box, rolledBack);
  EXPECT_LT(rolledBack, viewer);
  EXPECT_EQ("File http://pub.test/files/viewer.zip: " + install_ + "download\\files\\viewer.zip", texts[viewer + 1]);
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
}

// A server silent ahead of the file's turn is given up on after a moment and
// without a box; at the turn it is tried as always, and its box comes once.
TEST_F(InstallPrefetchTest, AServerSilentAheadIsLeftForTheFilesTurnAndAskedAboutOnce) {
  ReachReadyAndServeUpToTheEditor("big.zip");
  Server().IgnoreConnect();
  Server().IgnoreConnect();
  ExpectMessageBox(kCouldNotConnect, kChoiceStyle, kAnswerIgnore);
  Finish();

  EXPECT_EQ(6, Server().Attempts());
  EXPECT_EQ(1u, ShownMessageBoxes().size());
  EXPECT_EQ("MZ top game", Contents(install_ + "Editor\\game.exe"));
  EXPECT_EQ(kMissing, Contents(install_ + "game.exe"));
  EXPECT_FALSE(FileExists(install_ + "download\\files\\viewer.zip"));
  const vector<string> texts = LogTexts();
  EXPECT_LT(Where(texts, "Uninstall entry " + UninstallEntryKey("Editor")), Where(texts, "Box: Could not connect."));
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  AdvanceVirtualClock(1500);
}

// The user's own questions are asked while a file comes ahead of its turn:
// Cancel pressed then asks as always, and Yes ends the run there; the editor,
// whose writers were still at work, stays uninstalled, and nothing of the
// viewer's archive is left in the cache.
TEST_F(InstallPrefetchTest, CancelWhileTheNextArchiveComesIsAskedAndEndsTheRun) {
  ReachReadyAndServeUpToTheEditor("big.zip");
  Server().Accept().ExpectRequest().Pause(1500).Reply(Ok(FixtureBytes("game.zip")));
  Meanwhile user;
  CancelAfter(user, 1000);
  Finish();

  EXPECT_TRUE(w_->SetupCanceled);
  EXPECT_EQ(1u, ShownMessageBoxes().size());
  EXPECT_EQ(5u, Server().Requests().size());
  EXPECT_EQ(kMissing, Contents(install_ + "Editor\\game.exe"));
  EXPECT_FALSE(FileExists(install_ + "download\\files\\viewer.zip"));
  EXPECT_EQ(string::npos, Contents(log_).find("GET http://pub.test/files/viewer.zip"));
  EXPECT_TRUE(w_->Page(3)->IsShown());
  EXPECT_EQ("Setup canceled", w_->FinalTitle->caption);
}

}  // namespace
