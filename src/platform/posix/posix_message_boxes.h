// posix_message_boxes.h: the scripted answers to the message boxes of native builds, and what was shown.
//
// A box the program shows that was not scripted is recorded, so a test
// asserts that the records are empty.
#pragma once
#include <string>
#include <vector>

struct ShownMessageBox {
  std::string text;
  int style;
  int answer;
};

// The next message box must have this text and style; it is answered with answer.
// Expected boxes are consumed in order.
void ExpectMessageBox(const std::string& text, int style, int answer);
// Boxes shown that were not the next expected one (other text or style, or none
// expected). They were answered with the box's cancelling button: Cancel where it
// has one, else No, Abort or OK. The expected box stays pending.
std::vector<ShownMessageBox> UnexpectedMessageBoxes();
// Expected boxes not shown yet.
std::vector<ShownMessageBox> PendingMessageBoxes();
// Every box shown, in order, with the answer given.
std::vector<ShownMessageBox> ShownMessageBoxes();

// Forgets every script and record (ResetPosixHost calls it).
void ResetPosixMessageBoxes();
