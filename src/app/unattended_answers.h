// unattended_answers.h: the answer a run without a person gives each box, by one table, and the log line of every box.
//
//   box                                                  answer
//   "Could not connect.  Do you want to switch to         No
//    offline installation mode?"
//   "File does not exist.  Do you want to switch to       No
//    online installation mode?"
//   the folder does not exist, create it?                 Yes
//   "Are you sure you want to cancel installation?"       Yes (Cancel was pressed)
//   Abort/Retry/Ignore (could not connect, a file that    Retry twice, after a pause of
//    is not the one released)                              2 s each, then Ignore
//   Retry/Cancel, not enough room on the disk             Cancel: nobody makes room
//   Retry/Cancel (a file in use)                          Retry 3 times, after a pause of
//                                                          1 s each, then Cancel
//   any other question                                    No, or Cancel where there is one
//   a message                                             OK
//
// The retries count the same text in a row; a final answer starts the count again.
#pragma once
#include <string>

// The rule, in the form SetMessageBoxAnswerer takes.
int UnattendedAnswer(const std::string& text, int style);
// The log's line for a box and its answer, in the form SetMessageBoxWatcher
// takes: every run with a log, the wizard's too, says what was asked.
void LogMessageBox(const std::string& text, int style, int answer);
// The pause before a retry; it must keep the program's events going. None by default.
void SetUnattendedPause(void (*pause)(int milliseconds));
// Forgets the retries counted so far.
void ResetUnattendedAnswers();
