// download_figures.cpp: the file's bytes, speed and time left, paced on the clock.
#include "transfer/download_figures.h"

#include "files/run_log.h"
#include "platform/tick_clock.h"
#include "transfer/figures_text.h"
#include "transfer/transfer_state.h"

namespace {

std::string FiguresNow(const TransferState& state, int64_t now) {
  const DownloadFigures& f = state.Figures;
  const int64_t done = state.Body.WriteOffset;
  const int64_t total = state.ExpectedLength > 0 ? state.ExpectedLength : 0;
  return DownloadFiguresText(done, total, BytesPerSecond(f.Rate, now, done), SecondsLeft(f.Rate, now, done, total));
}

void Show(TransferState& state, int64_t now, bool always) {
  DownloadFigures& f = state.Figures;
  const bool showDue = state.FileFigures != nullptr && UpdateDue(f.Shown, now, kFiguresShowEveryMs, always);
  const bool logDue = state.LogFigures && UpdateDue(f.Logged, now, kFiguresLogEveryMs, always);
  if (!showDue && !logDue) return;
  const std::string text = FiguresNow(state, now);
  if (showDue) state.FileFigures->SetText(text);
  if (logDue) LogEvent("Fetching " + state.RequestPath + ": " + text);
}

}  // namespace

void StartDownloadFigures(TransferState& state) {
  DownloadFigures& f = state.Figures;
  f = DownloadFigures();
  if (state.Ahead || state.Body.DiscardBody) return;
  f.Active = true;
  const int64_t now = TickClockMs();
  StartRate(f.Rate, now, state.Body.WriteOffset);
  Show(state, now, true);
}

void UpdateDownloadFigures(TransferState& state) {
  if (!state.Figures.Active) return;
  const int64_t now = TickClockMs();
  NoteRate(state.Figures.Rate, now, state.Body.WriteOffset);
  Show(state, now, false);
}

void EndDownloadFigures(TransferState& state) {
  if (!state.Figures.Active) return;
  Show(state, TickClockMs(), true);
  state.Figures.Active = false;
}

void ClearDownloadFigures(TransferState& state) {
  state.Figures.Active = false;
  if (state.FileFigures != nullptr && !state.Ahead) state.FileFigures->SetText("");
}
