// transfer_question.h: the engine's questions to the user, which a fetch ahead of its turn never asks.
#pragma once
#include <string>

#include "transfer/transfer_state.h"

// Shows the box and gives its answer. For a fetch ahead of its turn
// (t.Ahead), nothing is shown: t.AheadRefused is set and refusal comes back,
// the answer that gives the file up and changes no mode, so that the file's
// own turn asks it.
int AskAboutTransfer(TransferState& t, const std::string& text, int style, int refusal);
