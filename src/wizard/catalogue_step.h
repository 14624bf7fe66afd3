// catalogue_step.h: Next on the welcome page (the catalogue made available, the program list filled) and the list's description panel.
//
// Every catalogue read goes to the file named by w.CataloguePath; nothing of
// the catalogue is kept in memory except the list's item texts.
#pragma once
#include <cstdint>
#include <string>

class SetupMain;

// The list holds at most this many programs, as a toolkit list box does; a
// larger Count is taken as this.
const int32_t kMostListedPrograms = 32767;

// Makes sure the catalogue is on disk, fetching it through the window's
// DownloadFile when CataloguePath is "" or names no file (page 0 and Next are
// disabled meanwhile, and the cache is the download folder beside the
// program), then fills the program list when it holds no item. A list that
// holds items is left as it is, selection included. With publisher keys, a
// fetched catalogue is verified first (wizard/catalogue_trust.h). False when
// setup was canceled during the fetch (page 0 stays disabled behind the
// canceled page) or the catalogue was refused (page 0 shows again, enabled):
// the Next handler ends there.
bool RunCatalogueStep(SetupMain& w);

// The section of catalogue program index ([Main] Program<index>).
std::string ProgramSection(const std::string& cataloguePath, int32_t index);

// The list text of catalogue program index: its Name, followed by " v" and
// its Version when that is not "".
std::string ProgramItemText(const std::string& cataloguePath, int32_t index);

// The description panel for the list's focus item: its Name, an empty line and
// the decoded Description in FileDesc, and DescBack shown; DescBack hidden when
// there is no focus item or no description.
void ShowProgramDescription(SetupMain& w);
// Hides the panel, so the logo shows again.
void HideProgramDescription(SetupMain& w);

// Binds the list's got-focus and click (both show the panel) and lost-focus
// (hides it). Binding again changes nothing.
void BindProgramListEvents(SetupMain& w);
