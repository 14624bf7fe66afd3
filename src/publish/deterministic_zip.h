// deterministic_zip.h: an archive of a folder's entries whose bytes depend only on the names, contents and times.
//
// Entries go in the order given (ReadZipSourceTree sorts them), each with a
// local header, its data and no data descriptor, then the central directory.
// Every field a host would fill is fixed: made by MS-DOS, version 2.0, no
// extra fields, no comments, external attributes 0 (a folder 0x10). A file
// is deflated at level 6 in pieces (zip_piece_deflate.h) on up to threads
// threads, and stored when that does not make it smaller. At most a few
// pieces per thread are held at once, whatever the size of the folder.
#pragma once
#include <string>
#include <vector>

#include "publish/zip_source_tree.h"

// Writes the archive to archive + ".tmp" and renames it to archive when
// whole, replacing what stood there. False, with the reason added to err and
// no archive left behind, when a file cannot be read or changed its length
// meanwhile, or the archive would pass 4 GiB, or cannot be written.
bool WriteDeterministicZip(const std::vector<ZipSourceEntry>& entries, const std::string& archive, int threads,
                           std::string* err);
