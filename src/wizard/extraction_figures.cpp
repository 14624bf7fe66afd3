// extraction_figures.cpp: the entries an archive's walk has reached, paced on the clock.
#include "wizard/extraction_figures.h"

#include "files/run_log.h"
#include "platform/tick_clock.h"
#include "transfer/figures_text.h"
#include "transfer/update_pace.h"

std::function<void(int64_t, int64_t)> ExtractionFigures(TransferState& transfer, const std::string& name) {
  UpdatePace shown, logged;
  return [&transfer, name, shown, logged](int64_t number, int64_t entries) mutable {
    const bool edge = number <= 1 || number >= entries;
    const int64_t now = TickClockMs();
    const bool showDue = transfer.FileFigures != nullptr && UpdateDue(shown, now, kFiguresShowEveryMs, edge);
    const bool logDue = transfer.LogFigures && UpdateDue(logged, now, kFiguresLogEveryMs, edge);
    if (!showDue && !logDue) return;
    const std::string text = FileCountText(number, entries);
    if (showDue) transfer.FileFigures->SetText(text);
    if (logDue) LogEvent("Unpacking " + name + ": " + text);
  };
}
