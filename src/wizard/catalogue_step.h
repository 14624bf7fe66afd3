// catalogue_step.h: Next on the welcome page: the catalogue made available, and the program list's texts drawn from it.
//
// Every catalogue read goes to the file named by cataloguePath; nothing of
// the catalogue is kept in memory except the list's item texts.
#pragma once
#include <cstdint>
#include <string>

#include "transfer/transfer_state.h"
#include "wizard/catalogue_view.h"

// The list holds at most this many programs, as a toolkit list box does; a
// larger Count is taken as this.
const int32_t kMostListedPrograms = 32767;

// Makes sure the catalogue is on disk, fetching it through the engine's
// DownloadFile when cataloguePath is "" or names no file (the view disables
// page 0 and Next meanwhile, and the cache is the download folder beside the
// program), then fills the program list when it holds no item (each program that the
// offered install folder, $(AppPath), holds marked with InstalledText). A list that
// holds items is left as it is, selection included. A fetched catalogue is
// verified first (wizard/catalogue_trust.h): its size, and its signature
// under publisher keys. False when setup was canceled during the fetch (page
// 0 stays disabled behind the canceled page) or the catalogue was refused
// (page 0 shows again, enabled): the Next handler ends there.
bool RunCatalogueStep(CatalogueView& view, TransferState& transfer, std::string& cataloguePath);

// The section of catalogue program index ([Main] Program<index>).
std::string ProgramSection(const std::string& cataloguePath, int32_t index);

// The list text of catalogue program index: its Name, followed by " v" and
// its Version when that is not "".
std::string ProgramItemText(const std::string& cataloguePath, int32_t index);

// What the list adds to a program's text when installFolder holds its record:
// " (installed: 2.0)" when the installed release is known and is not the
// catalogue's Version, else " (installed)"; "" when it is not installed. Only
// the texts change: the unattended runs select by section, and the
// description panel reads the catalogue.
std::string InstalledText(const std::string& cataloguePath, const std::string& section,
                          const std::string& installFolder);

// The description panel's text for catalogue program index: its Name, an
// empty line and the decoded Description; "" when it has no description.
std::string ProgramDescriptionText(const std::string& cataloguePath, int32_t index);
