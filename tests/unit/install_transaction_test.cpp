// install_transaction_test.cpp: an update is one whole release or none: faults at every step of the staged install and its commit, and what the next run finishes or undoes.
#include "unit/install_run_fixture.h"

#include <functional>
#include <map>

#include "app/unattended_run.h"
#include "files/read_bounds.h"
#include "installer/install_journal.h"
#include "installer/program_transaction.h"
#include "installer/zip_extract_entry.h"
#include "installer/zip_remove_old_file.h"
#include "settings/restart_needed.h"

namespace {

// Where a commit stops as a process that ended would; -1 lets every step go on.
int stopAtStep = -1;
int stepsSeen = 0;

bool StopAt(int step) {
  stepsSeen = step + 1;
  return step != stopAtStep;
}

// What stands of the program: every file under its folder, its record and its entry's version.
struct Standing {
  std::map<string, string> files;  // relative path: contents
  string record;
  string version;
  bool journal = false;
  bool operator==(const Standing& o) const {
    return files == o.files && record == o.record && version == o.version && journal == o.journal;
  }
};

std::ostream& operator<<(std::ostream& out, const Standing& s) {
  for (const auto& file : s.files) out << file.first << "=" << file.second << "; ";
  return out << "version " << s.version << (s.journal ? ", journal" : "") << "\n" << s.record;
}

class InstallTransactionTest : public InstallRunTest {
 protected:
  void TearDown() override {
    SetCommitStepWatch(nullptr);
    stopAtStep = -1;
    InstallRunTest::TearDown();
  }

  string ReleaseCatalogue(const string& version) const {
    return "[Main]\r\nCount=1\r\nHost=http://pub.test\r\nProgram0=Editor\r\n"
           "[Editor]\r\nName=Text Editor\r\nVersion=" + version + "\r\nProgram=/files/editor.zip\r\n"
           "InstallTo=$(AppPath)Editor\r\n";
  }

  // A run of the wizard into a fresh window, serving archive as the program's;
  // before is told once the window is there, to script its boxes.
  void InstallRelease(const string& archive, const string& version, const std::function<void()>& before = {}) {
    ResetPosixHost();
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->UseProxy->SetValue(0);
    if (before) before();
    ReachReadyPage(ReleaseCatalogue(version), {0}, install_);
    Serve(FixtureBytes(archive));
    Finish();
    AdvanceVirtualClock(1500);
  }

  // A fresh install folder holding release one.
  void StartWithReleaseOne() {
    install_ = FreshTestFolder() + "Target\\";
    InstallRelease("release1.zip", "1.0");
    ASSERT_TRUE(SetupSettings.InstallSucceeded);
  }

  Standing Now() const {
    Standing now;
    const std::filesystem::path root = HostPathOf(install_ + "Editor");
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file()) continue;
      std::ifstream in(it->path(), std::ios::binary);
      now.files[std::filesystem::relative(it->path(), root).string()] =
          string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The record names the case's own folder; the comparison is of what it says of the release.
    now.record = Contents(InstallRecordPath(install_, "Editor"));
    for (size_t at; (at = now.record.find(install_)) != string::npos;) now.record.replace(at, install_.size(), "<>");
    now.version = GetRegValue(UninstallEntryKey("Editor") + "DisplayVersion").AsText();
    now.journal = FileExists(InstallJournalPath(install_, "Editor"));
    return now;
  }
};

TEST_F(InstallTransactionTest, AnUpdateIsOneWholeReleaseWhateverFailsAndWhereverTheProcessEnds) {
  // The two releases as a clean update leaves them.
  StartWithReleaseOne();
  const Standing one = Now();
  SetCommitStepWatch(StopAt);
  InstallRelease("release2.zip", "2.0");
  SetCommitStepWatch(nullptr);
  ASSERT_TRUE(SetupSettings.InstallSucceeded);
  const Standing two = Now();
  // Each move of the commit, the "committed" line, and the clean-up after it.
  const int steps = stepsSeen;
  EXPECT_EQ(5 + 2, steps) << "a.txt, sub\\c.txt, e.txt and the record staged, d.txt removed; b.txt is as old and stays";
  ASSERT_EQ((std::map<string, string>{{"a.txt", "release two a"}, {"b.txt", "release b"},
                                      {"sub/c.txt", "release two c"}, {"e.txt", "release two e"}}),
            two.files)
      << "d.txt, which the second release lacks, goes";
  EXPECT_EQ("2.0", two.version);
  EXPECT_EQ("1.0", one.version);
  EXPECT_EQ(string::npos, two.record.find("d.txt"));

  struct Case {
    string what;
    string archive;
    string crcBox;    // the damaged entry's box, when it is read
    string heldFile;  // held open through the run: in use at the commit, Cancel pressed
    string refused;   // a folder of the program that refuses new files
    bool stopsAtEveryStep = false;
    bool endsNew;     // else the first release stands
  };
  const Case cases[] = {
      {"entry 0 damaged", "release2-damaged-0.zip", "a.txt", "", "", false, false},
      // b.txt is as old in both releases: it is not read, so its damage is never seen.
      {"entry 1 damaged, not read", "release2-damaged-1.zip", "", "", "", false, true},
      {"entry 2 damaged", "release2-damaged-2.zip", "sub\\c.txt", "", "", false, false},
      {"entry 3 damaged", "release2-damaged-3.zip", "e.txt", "", "", false, false},
      // A move of the commit meets a file in use: the first, one in a folder,
      // and an old file that the new release drops.
      {"a.txt in use, Cancel", "release2.zip", "", "a.txt", "", false, false},
      {"sub\\c.txt in use, Cancel", "release2.zip", "", "sub\\c.txt", "", false, false},
      {"d.txt in use, Cancel", "release2.zip", "", "d.txt", "", false, false},
      {"a folder that refuses files", "release2.zip", "", "", "sub", false, false},
      {"the process ends at a step of the commit", "release2.zip", "", "", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int stop = 0;; ++stop) {
      SCOPED_TRACE(c.stopsAtEveryStep ? "stopped before step " + std::to_string(stop) : "");
      StartWithReleaseOne();
      ASSERT_EQ(one, Now());
      const string held = install_ + "Editor\\" + c.heldFile;
      auto script = [&] {
        if (!c.crcBox.empty())
          ExpectMessageBox(CrcErrorText(c.crcBox), kBoxOk | kBoxIconExclamation, kAnswerOk);
        if (!c.heldFile.empty())
          ExpectMessageBox(CannotOverwriteText(held), kBoxRetryCancel | kBoxIconExclamation, kAnswerCancel);
      };
      if (!c.refused.empty()) DenyWorldWrites(install_ + "Editor\\" + c.refused);
      stepsSeen = 0;
      if (c.stopsAtEveryStep) {
        stopAtStep = stop;
        SetCommitStepWatch(StopAt);
      }
      {
        FileOwner holding(c.heldFile.empty() ? kNoFile : OpenFileHandle(held, kOpenForRead, kShareNone));
        InstallRelease(c.archive, "2.0", script);
      }
      DenyWorldWrites("");
      SetCommitStepWatch(nullptr);
      EXPECT_TRUE(PendingMessageBoxes().empty());
      EXPECT_TRUE(UnexpectedMessageBoxes().empty());
      if (!c.stopsAtEveryStep) {
        EXPECT_EQ(c.endsNew, SetupSettings.InstallSucceeded);
        EXPECT_EQ(c.endsNew ? two : one, Now());
        break;
      }
      if (stop >= steps) {
        // The watch let every step go on: the update is whole.
        EXPECT_EQ(two, Now());
        break;
      }
      // The next run finds the journal: before "committed" it puts the first
      // release back, after it it finishes the second.
      EXPECT_TRUE(Now().journal);
      RecoverInstallJournals(install_);
      EXPECT_EQ(stop == steps - 1 ? two : one, Now()) << "never a mix of the two releases";
    }
  }
}

// Too large to read whole, a record or a journal counts as damaged: nothing it
// names is acted on, a box says which file and why, and the run is incomplete.
TEST_F(InstallTransactionTest, ARecordOverItsBoundIsDamagedAndWhatItNamedStays) {
  StartWithReleaseOne();
  const Standing one = Now();
  const string record = InstallRecordPath(install_, "Editor");
  PlantLongFile(record, Contents(record), kMostRecordBytes + 1);
  InstallRelease("release2.zip", "2.0", [&] {
    ExpectMessageBox("The record " + record + " of Editor is larger than 8 MiB, so setup does not read it: what it "
                     "named of the installed release stays in place.",
                     kBoxOk | kBoxIconExclamation, kAnswerOk);
  });
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  const Standing now = Now();
  EXPECT_EQ("release two a", now.files.at("a.txt"));
  EXPECT_EQ(one.files.at("d.txt"), now.files.at("d.txt")) << "named only by the unread record: it stays";
  EXPECT_EQ("2.0", now.version);
  // The new record is the new release's alone, and reads again.
  InstallRecord fresh;
  ASSERT_TRUE(ReadInstallRecord(record, &fresh));
  EXPECT_EQ(0, fresh.damagedLines);
  EXPECT_EQ(string::npos, now.record.find("d.txt"));
}

TEST_F(InstallTransactionTest, AJournalOverItsBoundIsLeftAsDamagedAndTheRunIsIncomplete) {
  StartWithReleaseOne();
  // A commit that ended after its first move: read whole, its journal would put release one back.
  stopAtStep = 1;
  SetCommitStepWatch(StopAt);
  InstallRelease("release2.zip", "2.0");
  SetCommitStepWatch(nullptr);
  const string journal = InstallJournalPath(install_, "Editor");
  ASSERT_TRUE(FileExists(journal));
  PlantLongFile(journal, Contents(journal), kMostJournalBytes + 1);
  const Standing cut = Now();
  const string why = "The journal " + journal +
                     " is larger than 8 MiB, so setup does not read it: the install it tells of was neither finished "
                     "nor rolled back";
  EXPECT_EQ(vector<string>{why}, RecoverInstallJournals(install_));
  EXPECT_EQ(cut, Now()) << "nothing it names was touched";

  InstallRelease("release2.zip", "2.0",
                 [&] { ExpectMessageBox(why + ".", kBoxOk | kBoxIconExclamation, kAnswerOk); });
  EXPECT_TRUE(PendingMessageBoxes().empty());
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
}

// The writer stops short of the bound, so that no journal it wrote is refused by the next run.
TEST_F(InstallTransactionTest, AJournalIsNeverWrittenPastItsBound) {
  const string path = InstallJournalPath(FreshTestFolder(), "Editor");
  JournalWriter writer;
  ASSERT_TRUE(writer.Begin(path, "Editor"));
  const string target = "C:\\" + string(1000, 'a');
  int lines = 0;
  while (writer.Staged({target + ".tmp", target})) ++lines;
  EXPECT_GT(lines, 1000);
  EXPECT_FALSE(writer.Committed()) << "nothing more once one line was refused";
  writer.Close();
  InstallJournal read;
  bool tooLarge = true;
  ASSERT_TRUE(ReadInstallJournal(path, &read, &tooLarge));
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(static_cast<size_t>(lines), read.staged.size());
}

// An old file that can be renamed but not deleted (a running program; here a
// read-only one) leaves the update its backup to delete at the next restart:
// the update is whole, and the run says that a restart completes it.
TEST_F(InstallTransactionTest, AnOldFileThatCannotGoNowGoesAtTheRestartAndTheRunSaysSo) {
  StartWithReleaseOne();
  ASSERT_FALSE(RestartNeeded());
  ASSERT_TRUE(WritePathAttributes(install_ + "Editor\\a.txt", kAttrReadOnly));
  const size_t before = WorldRestartDeletes().size();

  ResetPosixHost();
  w_ = std::make_unique<SetupMain>();
  w_->Show();
  PlantFile(OwnCatalogue(), ReleaseCatalogue("2.0"));
  w_->CataloguePath = OwnCatalogue();
  Serve(FixtureBytes("release2.zip"));
  CommandLineChoices choices;
  choices.quiet = true;
  choices.allPrograms = true;
  choices.folder = install_;
  string reason;
  EXPECT_EQ(kExitRestartNeeded, RunUnattended(*w_, choices, &reason)) << reason;

  const vector<string> all = WorldRestartDeletes();
  ASSERT_EQ(before + 1, all.size());
  EXPECT_EQ(install_ + "Editor\\", DirectoryPart(all.back()));
  EXPECT_EQ("release one a", Contents(all.back())) << "the backup, which goes then";
  EXPECT_EQ("release two a", Contents(install_ + "Editor\\a.txt"));
  EXPECT_EQ("2.0", Now().version);
  EXPECT_EQ("Installation complete.", w_->Label4->caption);
  EXPECT_EQ("Installation of selected programs has been completed successfully.\r\n\r\n"
            "Restart your computer to complete the installation.",
            w_->FinalMessage->caption);
}

}  // namespace
