// read_bounds.h: the most bytes the wizard reads whole from each kind of file, and a bound in a box's words.
//
// The wizard is a 32-bit process: a file read whole is held in memory, and a
// catalogue is parsed beside its bytes, so a file that may come from outside
// is read only through ReadWholeFileUpTo (platform/file_system.h) with its
// kind's bound. Each bound leaves room for the largest real file of its kind;
// a larger file is refused whole, never read in part.
#pragma once
#include <cstdint>
#include <string>

// programlist.ini: thousands of programs with descriptions of several hundred
// characters fit several times over; parsed, it stays far inside the 2 GiB of
// a 32-bit process.
const int64_t kMostCatalogueBytes = 16 * 1024 * 1024;
// programlist.ini.sig: a key id and a signature, a few hundred bytes.
const int64_t kMostSignatureBytes = 64 * 1024;
// An install record: a line of some 200 bytes per file or folder with its
// full path, so some 40000 files.
const int64_t kMostRecordBytes = 8 * 1024 * 1024;
// A program's journal of an install transaction: lines of the kind a record
// holds, two for each file. Its writer stops at the bound, so that no journal
// it wrote reads as too large.
const int64_t kMostJournalBytes = 8 * 1024 * 1024;

// A bound as a box or a log line names it: "16 MiB", "64 KiB", else in bytes.
std::string BoundText(int64_t most);
// The words of a refusal after the file's name: " is larger than 16 MiB, so
// setup does not read it".
std::string LargerThanReadText(int64_t most);
