// download_file.h: DownloadFile, the transfer engine's entry: one file of the catalogue made available on disk.
//
// The caller sets t.TargetFile to the file's path as the catalogue names it
// ("/" followed by the path) and passes the full URL. Offline, the file is
// looked up in the download cache, then in the download folder beside the
// program. Online, it is fetched into the cache (through the proxy when one is
// set), resuming a partial copy, following redirects, leaving a current copy
// alone and stamping the file with the server's time. When the server cannot
// be reached, the user chooses: retry, skip the file, cancel setup, or switch
// to offline mode when a local copy exists.
//
// The result is the file's local path, which may be missing or incomplete when
// the server refused it, went silent or closed the connection before the reply
// was whole (the bytes that came stay for a later resume); t.TargetFile is set
// to a local path too. The result is "" (and TargetFile unchanged) once setup
// was canceled.
// SetupSettings.InstallSucceeded is cleared when the file was not delivered.
// The socket is closed on return. The state's window parts must all be bound.
#pragma once
#include <string>

#include "catalogue/file_pins.h"
#include "transfer/transfer_state.h"

std::string DownloadFile(TransferState& t, const std::string& url);

// The same for a file pinned by the catalogue's [SHA256] section: it is
// delivered only when its bytes match. A cached copy that matches is current
// without any request; a body is hashed as it is written, and one that does
// not match is deleted and the user asked: Retry fetches it whole, Ignore
// skips it, Abort cancels setup. Offline, a copy that does not match is not
// delivered. A damaged pin matches nothing. Not delivered clears
// SetupSettings.InstallSucceeded as always.
std::string DownloadFile(TransferState& t, const std::string& url, const FilePin& pin);

// The running program's folder, long form with a trailing backslash: offline
// copies are looked for in its download folder too. "" when it cannot be told.
std::string ProgramFolder();

// The two questions that change the run's mode are IDS_SWITCH_TO_OFFLINE (the
// server cannot be reached, a local copy exists) and IDS_SWITCH_TO_ONLINE
// (offline, and no local copy exists).
