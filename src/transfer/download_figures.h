// download_figures.h: the figures of the file being fetched, on the window's line under the file bar and in an unattended run's log.
//
// Reply reception calls these as a body comes; they read the clock once per
// piece and write the line at most every quarter second (the log at most
// once a second), so a fast link's thousands of pieces a second cost a
// comparison each, and nothing runs while nothing comes. The counts are those
// of the cache file: a resumed file's part counts toward its bytes and its
// total, not toward its speed. Nothing is shown for a body that is discarded
// (a redirect's) or for a file fetched ahead of its turn (the line is the
// unpacking archive's then).
//
// The line is written every kFiguresShowEveryMs at most, the log every
// kFiguresLogEveryMs: four times a second reads as moving without flicker,
// and more would cost repaints nobody sees.
#pragma once
#include <cstdint>

#include "transfer/transfer_rate.h"
#include "transfer/update_pace.h"

struct TransferState;

const int64_t kFiguresShowEveryMs = 250;
const int64_t kFiguresLogEveryMs = 1000;

struct DownloadFigures {
  bool Active = false;  // a body is being written and its figures shown
  TransferRate Rate;
  UpdatePace Shown;
  UpdatePace Logged;
};

// A body begins at Body.WriteOffset (where a resumed part ends); the line is
// written at once.
void StartDownloadFigures(TransferState& state);
// Body.WriteOffset moved: the line and the log follow when their time has come.
void UpdateDownloadFigures(TransferState& state);
// The body ended: its last figures are written whatever the time.
void EndDownloadFigures(TransferState& state);
// A request is about to be sent: the line is emptied and the figures stop.
void ClearDownloadFigures(TransferState& state);
