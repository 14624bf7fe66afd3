// transfer_question.cpp: the engine's questions, asked or, ahead of a file's turn, refused unasked.
#include "transfer/transfer_question.h"

#include "platform/message_box.h"

int AskAboutTransfer(TransferState& t, const std::string& text, int style, int refusal) {
  if (!t.Ahead) return ShowMessageBox(text, style);
  t.AheadRefused = true;
  return refusal;
}
