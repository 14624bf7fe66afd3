// not_installed_list_test.cpp: the final page after a run that did not install everything: each failure in plain words, the list's cap, and the link to the run's log.
#include "unit/install_run_fixture.h"

#include "app/unattended_run.h"
#include "files/run_log.h"
#include "host/posix/posix_shell.h"
#include "host/shell_open.h"
#include "wizard/not_installed_lines.h"

namespace {

class NotInstalledListTest : public InstallRunTest {
 protected:
  void TearDown() override {
    CloseRunLog();
    InstallRunTest::TearDown();
  }

  // A fresh window and install folder, for the next case of a table.
  void NewRun() {
    ResetPosixHost();
    install_ = FreshTestFolder() + "Target\\";
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->UseProxy->SetValue(0);
  }

  // Programs P0.. named "Program 0".., each with its archive /files/pN.zip.
  static string Programs(int count) {
    string main = "[Main]\r\nCount=" + std::to_string(count) + "\r\nHost=http://pub.test\r\n";
    string sections;
    for (int i = 0; i < count; ++i) {
      const string n = std::to_string(i);
      main += "Program" + n + "=P" + n + "\r\n";
      sections += "[P" + n + "]\r\nName=Program " + n + "\r\nProgram=/files/p" + n + ".zip\r\n";
    }
    return main + sections;
  }

  // Each rectangle of the final page's shown controls lies on the page, apart from the others.
  void ExpectFinalPageLaidOut() {
    const Control* page = w_->Page(3);
    vector<const Control*> shown;
    for (const Control* c : {w_->FinalTitle, w_->FinalMessage, w_->NotInstalledList, w_->OpenLog})
      if (c->visible) shown.push_back(c);
    for (const Control* c : shown) {
      SCOPED_TRACE(c->name);
      EXPECT_LE(c->top + c->height, page->height);
      for (const Control* other : shown) {
        if (other == c) continue;
        EXPECT_TRUE(c->top + c->height <= other->top || other->top + other->height <= c->top)
            << "overlaps " << other->name;
      }
    }
  }
};

const char* const kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

TEST_F(NotInstalledListTest, EachFailureIsWordedAsAUserReadsIt) {
  const string game = FixtureBytes("game.zip");
  string changed = game;
  changed[changed.size() / 2] ^= 1;
  const string pinned = Programs(1) + "[SHA256]\r\n/files/p0.zip=" + Sha256Hex(game) + "\r\n";
  struct Case {
    const char* name;
    string catalogue;
    string reply;
    bool closes;     // the server closes the connection after its reply
    string box;      // answered Ignore; "" none
    string line;
  };
  const Case cases[] = {
      {"404", Programs(1), kNotFound, false, "", "Program 0: not found on the server (404)"},
      {"503", Programs(1), "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n", false, "",
       "Program 0: refused by the server (503)"},
      {"a page in its place", Programs(1), Ok("<html>Please log in.</html>"), false, "",
       "Program 0: a damaged archive"},
      {"cut short", Programs(1), "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + game.substr(0, 40), true, "",
       "Program 0: could not connect or timed out"},
      {"another file than the pin's", pinned, Ok(changed), false,
       "The file /files/p0.zip that was downloaded is not the one the publisher released "
       "(its SHA-256 does not match).  Click Retry to download it again,\r\n"
       "Ignore to skip this file, or Abort to cancel installation.",
       "Program 0: not the file the publisher released (SHA-256)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewRun();
    ReachReadyPage(c.catalogue, {0}, install_);
    SocketScript& reply = Server().Accept().ExpectRequest().Pause(100).Reply(c.reply);
    if (c.closes) reply.Close();
    if (!c.box.empty()) ExpectMessageBox(c.box, kChoiceStyle, kAnswerIgnore);
    Finish();
    AdvanceVirtualClock(1500);
    ASSERT_TRUE(w_->Page(3)->IsShown());
    EXPECT_EQ((vector<string>{c.line}), ShownLines(*w_->NotInstalledList));
    EXPECT_TRUE(w_->NotInstalledList->IsShown());
  }
}

TEST_F(NotInstalledListTest, FailuresTheRunDoesNotMeetThemselvesHaveWordsToo) {
  EXPECT_EQ("in use", FailureWords(kFailureInUse, 0));
  EXPECT_EQ("not enough room on the disk", FailureWords(kFailureNoRoom, 0));
  EXPECT_EQ("not installed, the log tells why", FailureWords(kFailureOther, 0));
}

// Twelve programs that the server does not have: ten lines and the count of
// the rest; the log, open, is a click away.
TEST_F(NotInstalledListTest, TenLinesThenHowManyMoreAndTheLinkOpensTheLog) {
  const string log = install_ + "..\\run.log";
  ASSERT_TRUE(OpenRunLog(log));
  ReachReadyPage(Programs(12), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, install_);
  for (int i = 0; i < 12; ++i) Server().Accept().ExpectRequest().Reply(kNotFound);
  Finish();
  AdvanceVirtualClock(1500);
  ASSERT_TRUE(w_->Page(3)->IsShown());

  vector<string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back("Program " + std::to_string(i) + ": not found on the server (404)");
  expected.push_back("and 2 more");
  EXPECT_EQ(expected, ShownLines(*w_->NotInstalledList));
  EXPECT_EQ("Installation of one or more selected programs or required components failed.", w_->FinalMessage->caption);
  ExpectFinalPageLaidOut();

  ASSERT_TRUE(w_->OpenLog->IsShown());
  EXPECT_TRUE(w_->OpenLog->CanTakeFocus()) << "Tab reaches it";
  ForgetShellOpenings();
  w_->OpenLog->RaiseClick();
  ASSERT_EQ(1u, ShellOpenings().size());
  EXPECT_EQ(log, ShellOpenings()[0].target);
  EXPECT_EQ("SetupMain", ShellOpenings()[0].owner);

}

// After a cancel the canceled text is longer: under it the list has room for fewer lines.
TEST_F(NotInstalledListTest, ACanceledRunsListStaysOnThePageUnderTheCanceledText) {
  ASSERT_TRUE(OpenRunLog(install_ + "..\\run.log"));
  ReachReadyPage(Programs(12), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, install_);
  Server().Accept().ExpectRequest().Reply(kNotFound);
  Server().Accept().ExpectRequest().Pause(3000).Reply(kNotFound);
  Meanwhile user;
  CancelAfter(user, 1000);
  Finish();
  ASSERT_TRUE(w_->SetupCanceled);

  EXPECT_EQ((vector<string>{"Program 0: not found on the server (404)", "Program 1: canceled", "Program 2: canceled",
                            "Program 3: canceled", "Program 4: canceled", "Program 5: canceled", "and 6 more"}),
            ShownLines(*w_->NotInstalledList));
  EXPECT_EQ("Setup canceled", w_->FinalTitle->caption);
  EXPECT_TRUE(w_->OpenLog->IsShown());
  ExpectFinalPageLaidOut();
}

// Counts the lines of the log that hold part.
size_t LinesHolding(const string& log, const string& part) {
  size_t count = 0;
  for (size_t at = log.find(part); at != string::npos; at = log.find(part, at + 1)) ++count;
  return count;
}

// A quiet run tells each outcome once in its log, and ends incomplete as ever.
TEST_F(NotInstalledListTest, AQuietRunLogsEachFailureOnceAndExitsIncomplete) {
  const string log = install_ + "..\\quiet.log";
  ASSERT_TRUE(OpenRunLog(log));
  PlantFile(OwnCatalogue(), Programs(2));
  w_->CataloguePath = OwnCatalogue();
  Server().Accept().ExpectRequest().Reply(kNotFound);
  Serve("<html>Please log in.</html>");
  CommandLineChoices choices;
  choices.quiet = true;
  choices.allPrograms = true;
  choices.folder = install_;
  string reason;
  EXPECT_EQ(kExitIncomplete, RunUnattended(*w_, choices, &reason)) << reason;

  const string text = Contents(log);
  for (const char* line : {"Failed: P0: its archive: it could not be downloaded\r\n",
                           "Failed: P1: its archive: what came is not a zip archive\r\n",
                           "Failed: http://pub.test/files/p0.zip: it could not be downloaded\r\n",
                           "Failed: http://pub.test/files/p1.zip: what came is not a zip archive\r\n"})
    EXPECT_EQ(1u, LinesHolding(text, line)) << line << text;
}

TEST_F(NotInstalledListTest, APathThatCouldEndItsArgumentIsNotHandedOn) {
  struct Case {
    const char* path;
    bool opened;
  } const cases[] = {
      {"C:\\Users\\me\\AppData\\Local\\Temp\\DARovad 2027-01-04.log", true},
      {"", false},
      {"C:\\a\" & calc.exe & \".log", false},
      {"C:\\a\r\nb.log", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.opened, ShellOpenTextFile(nullptr, c.path));
  }
}

}  // namespace
