// extraction_figures.h: how far an archive's unpacking is, on the line under the file bar and in an unattended run's log.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "transfer/transfer_state.h"

// The callback ArchiveInstall::progress takes: "120 of 3,000 files" on the
// transfer state's FileFigures, paced as a download's figures are (the first
// and the last entry always), and "Unpacking NAME: 120 of 3,000 files" in the
// log of a run with LogFigures. The state must outlive the callback.
std::function<void(int64_t number, int64_t entries)> ExtractionFigures(TransferState& transfer,
                                                                       const std::string& name);
