// unattended_answers_test.cpp: every box of a run without a person gets the table's answer, retries counted and logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/run_log.h"
#include "forms/path_input.h"
#include "forms/setup_main.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "support/test_world.h"
#include "transfer/download_file.h"
#include "app/unattended_answers.h"
#include "wizard/run_room.h"
#include "platform/ui_text.h"

namespace {

// Checks the answers given to message boxes when nobody is there to click, and the log lines those
// boxes leave. UnattendedAnswer picks an answer from a box's text and style, and counts repeats of
// the same box so that retrying ends. Each retry waits through a pause function, replaced here by
// one that only notes the milliseconds. Count, pause function, answerer and watcher are shared
// state, so the tests set them first and put them back at the end.
std::vector<int> pauses;
void RecordPause(int milliseconds) { pauses.push_back(milliseconds); }

const std::string kUnreachable =
    "Could not connect.  Click Retry to try downloading the file again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";
const std::string kInUse = "C:\\Apps\\viewer.exe is in use.";

TEST(UnattendedAnswersTest, AnswersEachBoxByTheTable) {
  ResetUnattendedAnswers();
  SetUnattendedPause(RecordPause);
  pauses.clear();
  struct Case {
    std::string text;
    int style;
    int answer;
  } cases[] = {
      {UiText(IDS_SWITCH_TO_OFFLINE), kBoxYesNo | kBoxIconExclamation, kAnswerNo},
      {UiText(IDS_SWITCH_TO_ONLINE), kBoxYesNo | kBoxIconExclamation, kAnswerNo},
      {UiText(IDS_MISSING_FOLDER_QUESTION), kBoxYesNo | kBoxIconQuestion, kAnswerYes},
      {UiText(IDS_CANCEL_QUESTION), kBoxYesNo | kBoxIconQuestion | kBoxDefault2, kAnswerYes},
      {"Another question?", kBoxYesNo, kAnswerNo},
      {"Another choice?", kBoxYesNoCancel, kAnswerCancel},
      {"Operation timed out", kBoxOk, kAnswerOk},
      // Could not connect: twice again, then the file is skipped; the next file starts afresh.
      {kUnreachable, kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2, kAnswerRetry},
      {kUnreachable, kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2, kAnswerRetry},
      {kUnreachable, kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2, kAnswerIgnore},
      {kUnreachable, kBoxAbortRetryIgnore | kBoxIconQuestion | kBoxDefault2, kAnswerRetry},
      // Nobody makes room: no retry.
      {NoRoomText({{"C:", 2000, 1000}}), kBoxRetryCancel | kBoxIconExclamation, kAnswerCancel},
      // Another box in between starts the count again.
      {kInUse, kBoxRetryCancel | kBoxIconExclamation, kAnswerRetry},
      {kInUse, kBoxRetryCancel | kBoxIconExclamation, kAnswerRetry},
      {kInUse, kBoxRetryCancel | kBoxIconExclamation, kAnswerRetry},
      {kInUse, kBoxRetryCancel | kBoxIconExclamation, kAnswerCancel},
  };
  for (const Case& c : cases) EXPECT_EQ(UnattendedAnswer(c.text, c.style), c.answer) << c.text;
  EXPECT_EQ(pauses, (std::vector<int>{2000, 2000, 2000, 1000, 1000, 1000}));
  SetUnattendedPause(nullptr);
}

TEST(UnattendedAnswersTest, ShownBoxesAreAnsweredAndLoggedWhileTheRuleIsSet) {
  ResetUnattendedAnswers();
  std::string log = FreshTestFolder() + "\\run.log";
  ASSERT_TRUE(OpenRunLog(log));
  SetMessageBoxAnswerer(UnattendedAnswer);
  SetMessageBoxWatcher(LogMessageBox);
  EXPECT_EQ(ShowMessageBox(UiText(IDS_MISSING_FOLDER_QUESTION), kBoxYesNo | kBoxIconQuestion), kAnswerYes);
  SetMessageBoxAnswerer(nullptr);
  SetMessageBoxWatcher(nullptr);
  CloseRunLog();
  std::string text;
  ASSERT_TRUE(ReadWholeFile(log, &text));
  EXPECT_NE(text.find("  Box \"The specified folder does not exist. / Do you want it to be created?\": Yes\r\n"),
            std::string::npos)
      << text;
}

}  // namespace
