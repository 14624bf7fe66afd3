// message_box_answerer.cpp: the rule that answers boxes in runs without a person, shared by both bodies.
#include "platform/message_box.h"

namespace {

MessageBoxAnswerer currentAnswerer = nullptr;

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { currentAnswerer = answerer; }

MessageBoxAnswerer CurrentMessageBoxAnswerer() { return currentAnswerer; }
