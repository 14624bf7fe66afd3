// line_recorder.h: a window part standing in for a label, keeping every text it was given, for tests of lines paced on the clock.
#pragma once
#include <string>
#include <vector>

#include "transfer/window_parts.h"

class LineRecorder : public WindowPart {
 public:
  bool Checked() const override { return false; }
  void SetChecked(bool) override {}
  std::string Text() const override { return texts.empty() ? "" : texts.back(); }
  void SetText(const std::string& text) override { texts.push_back(text); }
  void SetRunning(bool) override {}
  std::vector<std::string> texts;  // in order
};
