// message_box.h: message boxes, always titled with the program's name "DARovad".
#pragma once
#include <string>

// Buttons, icon and default button combine as the platform's style bits.
const int kBoxOk = 0;
const int kBoxOkCancel = 1;
const int kBoxAbortRetryIgnore = 2;
const int kBoxYesNoCancel = 3;
const int kBoxYesNo = 4;
const int kBoxRetryCancel = 5;
const int kBoxIconCritical = 0x10;
const int kBoxIconQuestion = 0x20;
const int kBoxIconExclamation = 0x30;
const int kBoxIconInformation = 0x40;
const int kBoxDefault2 = 0x100;
const int kBoxDefault3 = 0x200;

// Answers, the platform's numbers.
const int kAnswerOk = 1;
const int kAnswerCancel = 2;
const int kAnswerAbort = 3;
const int kAnswerRetry = 4;
const int kAnswerIgnore = 5;
const int kAnswerYes = 6;
const int kAnswerNo = 7;

const char* const kProgramTitle = "DARovad";

// Shows a modal message box over the program's active window and returns the
// button pressed. On posix the answer comes from the test's script.
int ShowMessageBox(const std::string& text, int style);

// Runs without a person answer every box by a rule instead of a click: while
// an answerer is set, ShowMessageBox shows nothing and returns its answer.
// nullptr brings the boxes back.
typedef int (*MessageBoxAnswerer)(const std::string& text, int style);
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// Told of every box and its answer, shown or answered by the rule (the run's
// log); nullptr for none.
typedef void (*MessageBoxWatcher)(const std::string& text, int style, int answer);
void SetMessageBoxWatcher(MessageBoxWatcher watcher);

// Told when a box begins to wait for a person's answer (true) and when it has
// it (false); boxes answered by the rule never wait. nullptr for none.
typedef void (*MessageBoxWaitListener)(bool waiting);
void SetMessageBoxWaitListener(MessageBoxWaitListener listener);

// The box itself, as each platform body shows it; ShowMessageBox calls it when
// no answerer is set.
int ShowPlatformMessageBox(const std::string& text, int style);
