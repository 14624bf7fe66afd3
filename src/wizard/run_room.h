// run_room.h: the room an install run will take on each volume, added up before its first download and as each archive comes, and held against what the volumes have free.
//
// Only what can be known before the files are fetched counts: an archive whole
// in the cache (or, offline, beside the program) by its central directory,
// and one still to come by the catalogue's size of the file inside it (field
// 6 of a runtime entry's install specification; a program section gives no
// size, so its archive counts once it is at hand). Nothing is counted twice:
// a runtime file current on the disk is not in the plan, and an archive named
// twice is downloaded once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One file the run fetches, and where its contents go.
struct RoomFile {
  std::string localName;        // its local name in the cache, with its leading slash
  std::string destination;      // the folder it is unpacked into
  bool firstEntryOnly = false;  // a runtime entry of three or more fields installs only its first entry
  int64_t catalogueSize = -1;   // the size the catalogue gives of the file inside; -1 for none
};

// Bytes the run will write under a folder.
struct RoomNeed {
  std::string folder;
  int64_t bytes = 0;
};

// The cache's need first (none offline), then each destination's, in the
// files' order (none when only downloading). The cache is the current install
// folder's (transfer/cache_path.h); programFolder, the running program's
// folder with its trailing backslash, holds the copies an offline run takes
// when the cache lacks them ("" for none).
std::vector<RoomNeed> AddUpRoom(const std::vector<RoomFile>& files, bool offline, bool downloadOnly,
                                const std::string& programFolder);

// One volume the run writes to: what it needs there, all its folders' needs
// together, and what it has free (-1 when that cannot be told).
struct VolumeRoom {
  std::string root;  // "C:", "\\server\share"
  int64_t needs = 0;
  int64_t freeBytes = -1;
  bool Short() const { return freeBytes >= 0 && needs > freeBytes; }
};

// The needs grouped by the volume each folder lies on, in the order met; a
// folder on no volume that can be told keeps its own line, under its own name.
std::vector<VolumeRoom> HoldAgainstVolumes(const std::vector<RoomNeed>& needs);

// The box's text for the volumes that are short (at least one), each as
// "needs 1.2 GB on C:, 800 MB free".
std::string NoRoomText(const std::vector<VolumeRoom>& volumes);
// How that text begins, for those who tell the box by it.
std::string NoRoomTextStart();
// The log's line of the sums, short or not.
std::string RoomLogLine(const std::vector<VolumeRoom>& volumes);
