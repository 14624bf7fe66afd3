// message_box_posix.cpp: message boxes of native builds, answered from the test's script.
#include <deque>
#include <vector>

#include "platform/message_box.h"
#include "platform/posix/posix_message_boxes.h"

namespace {

// Answers message boxes from a script of expected ones, with no user involved. A box matching the
// front of the queue takes its scripted answer; any other gets the cancelling answer and is also
// kept as unexpected. Both kinds are added to shown, and the three lists grow until
// ResetPosixMessageBoxes clears them.
std::deque<ShownMessageBox> expected;
std::vector<ShownMessageBox> unexpected;
std::vector<ShownMessageBox> shown;

// The answer of a box the user dismissed without choosing: what Esc gives.
int CancellingAnswer(int style) {
  // Only the low four bits choose the answer; the rest of style still counts when
  // ShowPlatformMessageBox looks for a match.
  switch (style & 0x0F) {
    case kBoxOkCancel:
    case kBoxYesNoCancel:
    case kBoxRetryCancel:
      return kAnswerCancel;
    case kBoxYesNo:
      return kAnswerNo;
    case kBoxAbortRetryIgnore:
      return kAnswerAbort;
    default:
      return kAnswerOk;
  }
}

}  // namespace

int ShowPlatformMessageBox(const std::string& text, int style) {
  int answer;
  // Only the front is compared: with A then B expected, showing B first leaves both pending.
  if (!expected.empty() && expected.front().text == text && expected.front().style == style) {
    answer = expected.front().answer;
    expected.pop_front();
  } else {
    answer = CancellingAnswer(style);
    unexpected.push_back(ShownMessageBox{text, style, answer});
  }
  shown.push_back(ShownMessageBox{text, style, answer});
  return answer;
}

void ExpectMessageBox(const std::string& text, int style, int answer) {
  expected.push_back(ShownMessageBox{text, style, answer});
}

std::vector<ShownMessageBox> UnexpectedMessageBoxes() { return unexpected; }

std::vector<ShownMessageBox> PendingMessageBoxes() {
  return std::vector<ShownMessageBox>(expected.begin(), expected.end());
}

std::vector<ShownMessageBox> ShownMessageBoxes() { return shown; }

void ResetPosixMessageBoxes() {
  expected.clear();
  unexpected.clear();
  shown.clear();
}
