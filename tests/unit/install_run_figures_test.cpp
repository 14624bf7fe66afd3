// install_run_figures_test.cpp: what the install run shows beside its bars: the files an archive's walk reached, the run's log of figures, and the taskbar button's states.
#include "unit/install_run_fixture.h"

#include "files/run_log.h"
#include "host/posix/posix_taskbar.h"
#include "support/line_recorder.h"
#include "wizard/extraction_figures.h"

namespace {

TEST(ExtractionFigures, AWalkOfThousandsOfEntriesShowsTheFirstEveryQuarterSecondAndTheLast) {
  TransferState transfer;
  LineRecorder line;
  transfer.FileFigures = &line;
  auto progress = ExtractionFigures(transfer, "Text Editor");
  for (int64_t number = 1; number <= 3000; ++number) {
    progress(number, 3000);
    AdvanceVirtualClock(1);  // 3 s for the whole walk
  }
  ASSERT_EQ(13u, line.texts.size()) << "the first, 11 quarter seconds, the last";
  EXPECT_EQ("1 of 3,000 files", line.texts.front());
  EXPECT_EQ("251 of 3,000 files", line.texts[1]);
  EXPECT_EQ("3,000 of 3,000 files", line.texts.back());
}

class InstallRunFigures : public InstallRunTest {};

vector<string> LogLinesWith(const string& log, const string& part) {
  vector<string> lines;
  for (size_t at = log.find(part); at != string::npos; at = log.find(part, at + 1))
    lines.push_back(log.substr(at, log.find('\r', at) - at));
  return lines;
}

TEST_F(InstallRunFigures, AWholeRunFillsTheTaskbarButtonAndLeavesItPlainAndAnUnattendedOneLogsItsFigures) {
  const string log = install_.substr(0, install_.size() - 7) + "run.log";
  ASSERT_TRUE(OpenRunLog(log));
  w_->Transfer.LogFigures = true;
  ReachReadyPage(Catalogue(), {0, 1}, install_);
  ServeFiveFiles();
  ForgetTaskbarCalls();
  Finish();
  CloseRunLog();

  vector<string> calls;
  for (const TaskbarCall& call : TaskbarCalls()) {
    EXPECT_EQ(w_.get(), call.form);
    calls.push_back(std::to_string(call.state) + ":" + std::to_string(call.percent));
  }
  EXPECT_EQ((vector<string>{"1:0", "1:20", "1:40", "1:60", "1:80", "1:100", "0:0"}), calls);

  const string text = Contents(log);
  const vector<string> fetched = LogLinesWith(text, "Fetching /rt/one.zip: ");
  ASSERT_EQ(2u, fetched.size()) << "its start and its end: " << text;
  const string size = std::to_string(FixtureBytes("runtime.zip").size()) + " bytes";
  EXPECT_EQ("Fetching /rt/one.zip: 0 bytes of " + size, fetched[0]);
  EXPECT_EQ("Fetching /rt/one.zip: " + size + " of " + size, fetched[1].substr(0, fetched[0].size() + 3));
  const vector<string> unpacked = LogLinesWith(text, "Unpacking Text Editor: ");
  ASSERT_FALSE(unpacked.empty()) << text;
  EXPECT_EQ("Unpacking Text Editor: 1 of 3 files", unpacked.front());
  EXPECT_EQ("Unpacking Text Editor: 3 of 3 files", unpacked.back());
  EXPECT_EQ("", w_->FileFigures->caption) << "the run's end empties the line with the activity";
}

TEST_F(InstallRunFigures, TheTaskbarButtonPausesWhileABoxWaitsAndTurnsRedAfterAFailure) {
  ReachReadyPage(Catalogue(), {0, 1}, install_);
  ServeWithTheSecondFileSkipped();
  ForgetTaskbarCalls();
  Finish();

  vector<string> calls;
  for (const TaskbarCall& call : TaskbarCalls()) calls.push_back(std::to_string(call.state) + ":" + std::to_string(call.percent));
  // Normal, paused for the box, normal again until the step that failed, then red to the end.
  EXPECT_EQ((vector<string>{"1:0", "1:20", "2:20", "1:20", "3:40", "3:60", "3:80", "3:100"}), calls);
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
}

}  // namespace
