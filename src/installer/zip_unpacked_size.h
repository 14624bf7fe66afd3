// zip_unpacked_size.h: the room an archive's files take once unpacked, read from its central directory alone.
#pragma once
#include <cstdint>
#include <string>

// The room a file of this many bytes takes on the disk. A file takes whole
// clusters, and 4 KiB is NTFS's cluster on every volume up to 16 TB, so each
// file is rounded up to it; an empty file takes none.
int64_t OnDiskSize(int64_t bytes);

// The sum of OnDiskSize over the archive's file entries (folders take none),
// or the first entry's alone; nothing is inflated. -1 when the file is no
// readable zip archive.
int64_t ZipUnpackedSize(const std::string& archivePath, bool firstEntryOnly);
