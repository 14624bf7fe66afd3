// run_room.cpp: the run's needs added up per folder, grouped by volume, and told in the box's and the log's words.
#include "wizard/run_room.h"

#include <algorithm>
#include <set>

#include "files/folder_volume.h"
#include "files/file_helpers.h"
#include "installer/zip_archive_io.h"
#include "installer/zip_unpacked_size.h"
#include "platform/file_system.h"
#include "transfer/size_text.h"
#include "text/text_helpers.h"
#include "transfer/cache_path.h"
#include "platform/ui_text.h"

namespace {

void Add(std::vector<RoomNeed>* needs, const std::string& folder, int64_t bytes) {
  if (bytes <= 0) return;
  for (RoomNeed& need : *needs) {
    if (EqualNoCase(need.folder, folder)) {
      need.bytes += bytes;
      return;
    }
  }
  needs->push_back({folder, bytes});
}

int64_t LengthOf(const std::string& path) {
  int64_t size = 0, stamp = 0;
  return ReadFileStamp(path, &size, &stamp) ? size : 0;
}

}  // namespace

std::string NoRoomTextStart() {
  const std::string whole = UiText(IDS_NO_ROOM, {std::string(1, '\0')});
  return whole.substr(0, whole.find('\0'));
}

std::vector<RoomNeed> AddUpRoom(const std::vector<RoomFile>& files, bool offline, bool downloadOnly,
                                const std::string& programFolder) {
  const std::string cache = CacheRoot();
  std::vector<RoomNeed> needs;
  needs.push_back({cache, 0});
  std::set<std::string> downloaded;
  for (const RoomFile& file : files) {
    const std::string cached = UrlToCachePath(file.localName);
    const bool whole = !cached.empty() && IsReadableZipArchive(cached);
    if (!offline && !whole && downloaded.insert(LowerCase(cached)).second && file.catalogueSize > 0) {
      // A part cut short grows to the whole.
      needs[0].bytes += std::max<int64_t>(0, OnDiskSize(file.catalogueSize) - OnDiskSize(LengthOf(cached)));
    }
    if (downloadOnly) continue;
    std::string archive = whole ? cached : "";
    if (archive.empty() && offline && !programFolder.empty()) {
      const std::string beside = UrlToCachePath(programFolder + "download" + file.localName);
      if (!beside.empty() && IsReadableZipArchive(beside)) archive = beside;
    }
    const int64_t unpacked = archive.empty() ? -1 : ZipUnpackedSize(archive, file.firstEntryOnly);
    Add(&needs, file.destination, unpacked >= 0 ? unpacked : OnDiskSize(file.catalogueSize));
  }
  if (needs[0].bytes == 0) needs.erase(needs.begin());
  return needs;
}

std::vector<VolumeRoom> HoldAgainstVolumes(const std::vector<RoomNeed>& needs) {
  std::vector<VolumeRoom> volumes;
  for (const RoomNeed& need : needs) {
    VolumeSpace space = FolderVolumeSpace(need.folder);
    if (space.root.empty()) space.root = need.folder;
    auto same = std::find_if(volumes.begin(), volumes.end(),
                             [&](const VolumeRoom& v) { return EqualNoCase(v.root, space.root); });
    if (same == volumes.end()) {
      volumes.push_back({space.root, need.bytes, space.freeBytes});
    } else {
      same->needs += need.bytes;
    }
  }
  return volumes;
}

std::string NoRoomText(const std::vector<VolumeRoom>& volumes) {
  std::string shortOf;
  for (const VolumeRoom& volume : volumes) {
    if (!volume.Short()) continue;
    shortOf += UiText(shortOf.empty() ? IDS_NO_ROOM_FIRST : IDS_NO_ROOM_NEXT,
                      {SizeText(volume.needs), volume.root, SizeText(volume.freeBytes)});
  }
  return UiText(IDS_NO_ROOM, {shortOf});
}

std::string RoomLogLine(const std::vector<VolumeRoom>& volumes) {
  if (volumes.empty()) return "Room needed: nothing that can be told before the downloads";
  std::string line = "Room needed:";
  for (size_t i = 0; i < volumes.size(); ++i) {
    const VolumeRoom& volume = volumes[i];
    line += std::string(i == 0 ? " " : "; ") + SizeText(volume.needs) + " (" + std::to_string(volume.needs) +
            " bytes) on " + volume.root + ", " +
            (volume.freeBytes < 0 ? "free room unknown"
                                  : SizeText(volume.freeBytes) + " (" + std::to_string(volume.freeBytes) + " bytes) free");
    if (volume.Short()) line += ", not enough";
  }
  return line;
}
