// host_files_posix.cpp: the host file calls of the posix world, passed to the kernel or kept in a memory tree.
#include "platform/posix/host_files_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// The memory side: a tree of nodes, shared with open descriptors, so that a
// file renamed or deleted while open stays readable and writable, as on disk.
// Names compare byte by byte here rather than through memcmp, which the
// sanitizers and libFuzzer intercept at a cost on every call.
struct NameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
  }
};

// Memory is the disk here, and a small one: an archive that inflates beyond
// it finds the disk full, as it would a real one. Files are sparse, as on
// the host's file systems: only the pages written take room, so a reply that
// resumes far into a file costs no more than its bytes.
const uint64_t kMostStoredBytes = 256u << 20;
const uint64_t kPageBytes = 4096;
const uint64_t kLargestFile = uint64_t(1) << 40;  // beyond it EFBIG, as ext4 gives near 16 TiB
uint64_t storedBytes = 0;  // changed under the lock, as every node's pages

struct Node {
  ~Node() { storedBytes -= pages.size() * kPageBytes; }
  bool folder = false;
  mode_t mode = 0;
  uint64_t size = 0;
  // By page number; missing pages read as zeros, and so does a page past the
  // bytes it holds: a small file holds its few bytes, not a whole page.
  std::map<uint64_t, std::string> pages;
  struct timespec written = {0, 0};
  std::map<std::string, std::shared_ptr<Node>, NameLess> children;
};

struct OpenNode {
  int fd = -1;  // -1: a free slot
  std::shared_ptr<Node> node;
  int access = O_RDONLY;
};

// Descriptors far above the process's own, so that a stray one is never a real file.
const int kFirstMemoryDescriptor = 1 << 24;
const mode_t kUmask = 022;

bool inMemory = false;
// The zip walk's writers call in from several threads.
std::mutex memoryLock;
std::shared_ptr<Node> root;
// Slots reused as descriptors close, so that a warm open allocates nothing;
// the numbers still rise, so a stale descriptor never names a later file.
std::vector<OpenNode> descriptors;
int nextDescriptor = kFirstMemoryDescriptor;
std::vector<std::string> changes;
std::vector<std::string> ignoredFolder;  // the names of the folder whose changes are not recorded

struct timespec Now() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

int Fail(int error) {
  errno = error;
  return -1;
}

std::shared_ptr<Node> NewNode(bool folder, mode_t mode) {
  auto node = std::make_shared<Node>();
  node->folder = folder;
  node->mode = mode & 07777 & ~kUmask;
  node->written = Now();
  return node;
}

// Where a path leads: the nodes walked from "/" (with the names they were
// reached by, pointing into the path), and the last name, which need not
// exist. Each call keeps its walks (under the lock), so a walk allocates
// nothing once warm: allocations are what the sanitizers make dear.
struct Step {
  std::shared_ptr<Node>* slot;
  std::string_view name;
};

struct Walk {
  std::vector<Step> chain;  // "/" first, then each folder or file reached
  Node* parent = nullptr;   // holds the last name; null for "/" itself
  std::string_view name;
  std::shared_ptr<Node>* slot = nullptr;  // where the node is held; null when the last name is missing
  Node* node() const { return slot ? slot->get() : nullptr; }
  Node* last() const { return chain.back().slot->get(); }
  std::string Path() const {
    std::string path;
    for (size_t i = 1; i < chain.size(); ++i) path.append(1, '/').append(chain[i].name);
    if (!slot) path.append(1, '/').append(name);
    return path.empty() ? "/" : path;
  }
};

// Raised when a folder goes, moves or is replaced (folderGeneration), and
// when any name comes (nameGeneration): the memories below are good only while
// theirs has not moved.
uint64_t folderGeneration = 0;
uint64_t nameGeneration = 0;

void FoldersChanged() {
  ++folderGeneration;
  ++nameGeneration;
}

// The folders that lead to the last few paths walked. Callers name the same
// few folders over and over (a file, its folder, the folders above it), and
// every name walked is a search of its folder. Map nodes stay put as other
// names come and go, so the slots stay good until a folder itself goes. The
// names point into `path`, each memory's own copy.
struct FolderMemo {
  std::string path;
  std::vector<Step> chain;
  uint64_t generation = ~uint64_t(0);
};
const size_t kFolderMemos = 4;
FolderMemo folderMemos[kFolderMemos];
size_t nextFolderMemo = 0;

// Not through memcmp, which is intercepted at a cost on every call: eight
// bytes at a time (copies of a fixed size are plain loads), from the end,
// where paths that share a folder differ.
bool SameText(std::string_view a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  for (; n >= 8; n -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + n - 8, 8);
    std::memcpy(&y, b.data() + n - 8, 8);
    if (x != y) return false;
  }
  while (n-- > 0)
    if (a[n] != b[n]) return false;
  return true;
}

void RepointNames(std::vector<Step>* chain, const char* from, const char* to) {
  for (Step& step : *chain) {
    if (!step.name.empty()) step.name = std::string_view(to + (step.name.data() - from), step.name.size());
  }
}

void RememberFolders(std::string_view text, size_t length, const std::vector<Step>& chain) {
  FolderMemo& memo = folderMemos[nextFolderMemo];
  nextFolderMemo = (nextFolderMemo + 1) % kFolderMemos;
  memo.path.assign(text.data(), length);
  memo.chain = chain;
  RepointNames(&memo.chain, text.data(), memo.path.data());
  memo.generation = folderGeneration;
}

// The remembered folders, when they lead to text's last name; their names then point into text.
bool RecallFolders(std::string_view text, size_t length, std::vector<Step>* chain) {
  for (const FolderMemo& memo : folderMemos) {
    if (memo.generation != folderGeneration || !SameText(memo.path, text.substr(0, length))) continue;
    *chain = memo.chain;
    RepointNames(chain, memo.path.data(), text.data());
    return true;
  }
  return false;
}

// The path walked as the kernel walks it; 0 or the error the walk meets.
int Resolve(const std::string& path, Walk* walk) {
  if (path.empty()) return ENOENT;
  if (path.size() >= PATH_MAX) return ENAMETOOLONG;
  walk->chain.clear();
  walk->chain.push_back(Step{&root, std::string_view()});
  bool missing = false;
  std::string_view text(path);
  size_t start = 0;  // relative paths are taken from "/"
  const size_t lastSlash = text.rfind('/');
  const bool inFolder = lastSlash != std::string_view::npos && lastSlash > 0;
  bool recalled = inFolder && RecallFolders(text, lastSlash, &walk->chain);
  if (recalled) start = lastSlash + 1;
  while (start <= text.size()) {
    if (inFolder && !recalled && start == lastSlash + 1 && !missing && walk->last()->folder) {
      RememberFolders(text, lastSlash, walk->chain);
    }
    size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view component = text.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    if (missing) return ENOENT;  // a missing name with more after it
    Node* here = walk->last();
    if (!here->folder) return ENOTDIR;
    if (component == ".") continue;
    if (component == "..") {
      if (walk->chain.size() > 1) walk->chain.pop_back();
      continue;
    }
    if (component.size() > NAME_MAX) return ENAMETOOLONG;
    auto found = here->children.find(component);
    if (found == here->children.end()) {
      missing = true;
      walk->name = component;
    } else {
      walk->chain.push_back(Step{&found->second, component});
    }
  }
  size_t depth = walk->chain.size();
  if (missing) {
    walk->parent = walk->last();
    walk->slot = nullptr;
  } else {
    walk->parent = depth > 1 ? walk->chain[depth - 2].slot->get() : nullptr;
    walk->name = walk->chain.back().name;
    walk->slot = walk->chain.back().slot;
  }
  // "file/" names a folder that is not there.
  if (path.back() == '/' && walk->node() && !walk->node()->folder) return ENOTDIR;
  return 0;
}

bool InIgnoredFolder(const Walk& walk) {
  if (ignoredFolder.empty()) return false;
  size_t names = walk.chain.size() - 1 + (walk.slot ? 0 : 1);
  if (names < ignoredFolder.size()) return false;
  for (size_t i = 0; i < ignoredFolder.size(); ++i) {
    std::string_view name = i + 1 < walk.chain.size() ? walk.chain[i + 1].name : walk.name;
    if (name != ignoredFolder[i]) return false;
  }
  return true;
}

void Record(const Walk& walk) {
  if (!InIgnoredFolder(walk)) changes.push_back(walk.Path());
}

void FillStat(const Node& node, struct stat* info) {
  std::memset(info, 0, sizeof *info);
  info->st_mode = (node.folder ? S_IFDIR : S_IFREG) | node.mode;
  info->st_nlink = 1;
  info->st_size = static_cast<off_t>(node.size);
  info->st_mtim = node.written;
}

void ResetMemory() {
  FoldersChanged();
  descriptors.clear();
  changes.clear();
  root = NewNode(true, 0755);
}

int MemoryStat(const std::string& path, struct stat* info) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(path, &walk)) return Fail(error);
  if (!walk.node()) return Fail(ENOENT);
  FillStat(*walk.node(), info);
  return 0;
}

int MemoryMakeFolder(const std::string& path, mode_t mode) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(path, &walk)) return Fail(error);
  if (walk.node()) return Fail(EEXIST);
  walk.parent->children.emplace(std::string(walk.name), NewNode(true, mode));
  ++nameGeneration;
  Record(walk);
  return 0;
}

// Takes the walk's node out of its folder, recording the change.
void Detach(const Walk& walk) {
  if (walk.node()->folder) FoldersChanged();
  Record(walk);
  walk.parent->children.erase(walk.parent->children.find(walk.name));
}

int MemoryRemoveFolder(const std::string& path) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(path, &walk)) return Fail(error);
  if (!walk.node()) return Fail(ENOENT);
  if (!walk.node()->folder) return Fail(ENOTDIR);
  if (!walk.parent) return Fail(EBUSY);
  if (!walk.node()->children.empty()) return Fail(ENOTEMPTY);
  Detach(walk);
  return 0;
}

int MemoryUnlink(const std::string& path) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(path, &walk)) return Fail(error);
  if (!walk.node()) return Fail(ENOENT);
  if (walk.node()->folder) return Fail(EISDIR);
  Detach(walk);
  return 0;
}

int MemoryRemoveTree(const std::string& path) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(path, &walk)) return Fail(error);
  if (!walk.node()) return Fail(ENOENT);
  if (!walk.parent) return Fail(EBUSY);
  Detach(walk);
  return 0;
}

int MemoryRename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk source, target;
  if (int error = Resolve(from, &source)) return Fail(error);
  if (int error = Resolve(to, &target)) return Fail(error);
  Node* moving = source.node();
  Node* old = target.node();
  if (!moving) return Fail(ENOENT);
  if (moving == old) return 0;
  if (!source.parent || !target.parent) return Fail(EBUSY);
  for (const Step& step : target.chain)
    if (step.slot->get() == moving) return Fail(EINVAL);  // into itself
  if (old) {
    if (!moving->folder && old->folder) return Fail(EISDIR);
    if (moving->folder && !old->folder) return Fail(ENOTDIR);
    if (old->folder && !old->children.empty()) return Fail(ENOTEMPTY);
  }
  FoldersChanged();
  Record(source);
  Record(target);
  std::shared_ptr<Node> node = *source.slot;
  std::string name(target.name);  // the target's name may lie in the source's path text only
  Node* targetParent = target.parent;
  source.parent->children.erase(source.parent->children.find(source.name));
  targetParent->children[name] = node;
  return 0;
}

int MemoryChmod(const std::string& path, mode_t mode) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(path, &walk)) return Fail(error);
  if (!walk.node()) return Fail(ENOENT);
  walk.node()->mode = mode & 07777;
  Record(walk);
  return 0;
}

int MemoryNames(const std::string& folder, std::vector<std::string>* names) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(folder, &walk)) return Fail(error);
  if (!walk.node()) return Fail(ENOENT);
  if (!walk.node()->folder) return Fail(ENOTDIR);
  for (const auto& child : walk.node()->children) names->push_back(child.first);
  return 0;
}

int MemoryMatchName(const std::string& folder, const std::string& name, std::string* found) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(folder, &walk)) return Fail(error);
  if (!walk.node()) return Fail(ENOENT);
  if (!walk.node()->folder) return Fail(ENOTDIR);
  const auto& children = walk.node()->children;
  auto exact = children.find(name);
  if (exact != children.end()) {
    *found = exact->first;
    return 0;
  }
  for (const auto& child : children) {
    if (strcasecmp(child.first.c_str(), name.c_str()) == 0) {
      *found = child.first;
      return 0;
    }
  }
  return Fail(ENOENT);
}

// The folders matched for the last path, kept while no name came and no folder
// went: a new name may match where none did before.
struct MatchMemo {
  std::string path;  // up to the last "/"
  size_t verbatim = 0;
  std::string matched;
  Node* folder = nullptr;
  uint64_t generation = ~uint64_t(0);
};
MatchMemo matchMemo;

int MemoryMatchPath(const std::string& path, size_t verbatim, std::string* matched) {
  std::lock_guard<std::mutex> hold(memoryLock);
  matched->clear();
  matched->reserve(path.size());
  Node* here = root.get();
  const size_t lastSlash = path.rfind('/');
  const bool inFolder = lastSlash != std::string::npos && lastSlash > 0;
  size_t first = 1;
  bool recalled = inFolder && matchMemo.generation == nameGeneration && matchMemo.verbatim == verbatim &&
                  SameText(matchMemo.path, std::string_view(path).substr(0, lastSlash));
  if (recalled) {
    matched->assign(matchMemo.matched);
    here = matchMemo.folder;
    first = lastSlash + 1;
  }
  for (size_t start = first; start <= path.size();) {
    if (inFolder && !recalled && start == lastSlash + 1 && here && here->folder) {
      matchMemo.path.assign(path, 0, lastSlash);
      matchMemo.verbatim = verbatim;
      matchMemo.matched = *matched;
      matchMemo.folder = here;
      matchMemo.generation = nameGeneration;
    }
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view name(path.data() + start, end - start);
    matched->push_back('/');
    const Node* next = nullptr;
    if (here && here->folder) {
      auto exact = here->children.find(name);
      if (exact != here->children.end()) {
        next = exact->second.get();
      } else if (start >= verbatim) {
        for (const auto& child : here->children) {
          if (child.first.size() == name.size() && strncasecmp(child.first.data(), name.data(), name.size()) == 0) {
            name = child.first;
            next = child.second.get();
            break;
          }
        }
      }
    }
    matched->append(name);
    here = const_cast<Node*>(next);
    start = end + 1;
  }
  return 0;
}

int MemoryOpen(const std::string& path, int flags, mode_t mode) {
  std::lock_guard<std::mutex> hold(memoryLock);
  static Walk walk;
  if (int error = Resolve(path, &walk)) return Fail(error);
  std::shared_ptr<Node> node = walk.slot ? *walk.slot : nullptr;
  int access = flags & O_ACCMODE;
  if (node && (flags & O_CREAT) && (flags & O_EXCL)) return Fail(EEXIST);
  if (node && node->folder) return Fail(EISDIR);  // the world never opens a folder
  if (!node) {
    if (!(flags & O_CREAT)) return Fail(ENOENT);
    if (path.back() == '/') return Fail(EISDIR);
    node = NewNode(false, mode);
    walk.parent->children.emplace(std::string(walk.name), node);
    ++nameGeneration;
  } else if ((flags & O_TRUNC) && access != O_RDONLY) {
    storedBytes -= node->pages.size() * kPageBytes;
    node->pages.clear();
    node->size = 0;
    node->written = Now();
  }
  // Writes through the descriptor land where the file is: here, or where a
  // rename (itself recorded) takes it.
  if (access != O_RDONLY) Record(walk);
  int fd = nextDescriptor++;
  if (nextDescriptor == INT_MAX) nextDescriptor = kFirstMemoryDescriptor;
  OpenNode* slot = nullptr;
  for (OpenNode& open : descriptors) {
    if (open.fd < 0) {
      slot = &open;
      break;
    }
  }
  if (!slot) slot = &descriptors.emplace_back();
  *slot = OpenNode{fd, node, access};
  return fd;
}

OpenNode* Descriptor(int fd) {
  if (fd < 0) return nullptr;
  for (OpenNode& open : descriptors)
    if (open.fd == fd) return &open;
  return nullptr;
}

int MemoryClose(int fd) {
  std::lock_guard<std::mutex> hold(memoryLock);
  OpenNode* open = Descriptor(fd);
  if (!open) return Fail(EBADF);
  *open = OpenNode();
  return 0;
}

ssize_t MemoryPread(int fd, void* buffer, size_t count, off_t offset) {
  std::lock_guard<std::mutex> hold(memoryLock);
  OpenNode* open = Descriptor(fd);
  if (!open || open->access == O_WRONLY) return Fail(EBADF);
  if (offset < 0) return Fail(EINVAL);
  const Node& node = *open->node;
  uint64_t at = static_cast<uint64_t>(offset);
  if (at >= node.size) return 0;
  uint64_t n = std::min<uint64_t>(count, node.size - at);
  char* out = static_cast<char*>(buffer);
  for (uint64_t done = 0; done < n;) {
    uint64_t page = (at + done) / kPageBytes, within = (at + done) % kPageBytes;
    uint64_t piece = std::min(n - done, kPageBytes - within);
    auto found = node.pages.find(page);
    size_t held = found == node.pages.end() || found->second.size() <= within
                      ? 0
                      : std::min<size_t>(piece, found->second.size() - within);
    if (held) std::memcpy(out + done, found->second.data() + within, held);
    std::memset(out + done + held, 0, piece - held);
    done += piece;
  }
  return static_cast<ssize_t>(n);
}

ssize_t MemoryPwrite(int fd, const void* buffer, size_t count, off_t offset) {
  std::lock_guard<std::mutex> hold(memoryLock);
  OpenNode* open = Descriptor(fd);
  if (!open || open->access == O_RDONLY) return Fail(EBADF);
  if (offset < 0) return Fail(EINVAL);
  Node& node = *open->node;
  uint64_t at = static_cast<uint64_t>(offset);
  if (at + count > kLargestFile) return Fail(EFBIG);
  if (count == 0) return 0;
  uint64_t newPages = 0;
  for (uint64_t page = at / kPageBytes; page <= (at + count - 1) / kPageBytes; ++page)
    if (node.pages.find(page) == node.pages.end()) ++newPages;
  if (newPages * kPageBytes > kMostStoredBytes - storedBytes) return Fail(ENOSPC);
  const char* in = static_cast<const char*>(buffer);
  for (uint64_t done = 0; done < count;) {
    uint64_t page = (at + done) / kPageBytes, within = (at + done) % kPageBytes;
    uint64_t piece = std::min<uint64_t>(count - done, kPageBytes - within);
    auto [bytes, added] = node.pages.try_emplace(page);
    if (added) storedBytes += kPageBytes;
    if (bytes->second.size() < within + piece) bytes->second.resize(within + piece);  // the gap reads as zeros
    std::memcpy(bytes->second.data() + within, in + done, piece);
    done += piece;
  }
  node.size = std::max(node.size, at + count);
  node.written = Now();
  return static_cast<ssize_t>(count);
}

int MemoryFstat(int fd, struct stat* info) {
  std::lock_guard<std::mutex> hold(memoryLock);
  OpenNode* open = Descriptor(fd);
  if (!open) return Fail(EBADF);
  FillStat(*open->node, info);
  return 0;
}

int MemoryAccessMode(int fd) {
  std::lock_guard<std::mutex> hold(memoryLock);
  OpenNode* open = Descriptor(fd);
  return open ? open->access : Fail(EBADF);
}

int MemorySetWriteTime(int fd, const struct timespec& written) {
  std::lock_guard<std::mutex> hold(memoryLock);
  OpenNode* open = Descriptor(fd);
  if (!open || open->access == O_RDONLY) return Fail(EBADF);
  open->node->written = written;
  return 0;
}

}  // namespace

void SetHostFilesInMemory(bool memory) {
  std::lock_guard<std::mutex> hold(memoryLock);
  inMemory = memory;
  ResetMemory();
}

void IgnoreHostFileChangesUnder(const std::string& folder) {
  std::lock_guard<std::mutex> hold(memoryLock);
  ignoredFolder.clear();
  for (size_t start = 0; start <= folder.size();) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    if (end > start) ignoredFolder.push_back(folder.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<std::string> TakeHostFileChanges() {
  std::lock_guard<std::mutex> hold(memoryLock);
  std::vector<std::string> taken;
  taken.swap(changes);
  return taken;
}

bool HostFilesInMemory() { return inMemory; }

int HostStat(const std::string& path, struct stat* info) {
  return inMemory ? MemoryStat(path, info) : stat(path.c_str(), info);
}

int HostLstat(const std::string& path, struct stat* info) {
  return inMemory ? MemoryStat(path, info) : lstat(path.c_str(), info);
}

int HostMakeFolder(const std::string& path, mode_t mode) {
  return inMemory ? MemoryMakeFolder(path, mode) : mkdir(path.c_str(), mode);
}

int HostRemoveFolder(const std::string& path) { return inMemory ? MemoryRemoveFolder(path) : rmdir(path.c_str()); }

int HostUnlink(const std::string& path) { return inMemory ? MemoryUnlink(path) : unlink(path.c_str()); }

int HostRename(const std::string& from, const std::string& to) {
  return inMemory ? MemoryRename(from, to) : rename(from.c_str(), to.c_str());
}

int HostRemoveTree(const std::string& path) { return inMemory ? MemoryRemoveTree(path) : Fail(ENOSYS); }

int HostChmod(const std::string& path, mode_t mode) {
  return inMemory ? MemoryChmod(path, mode) : chmod(path.c_str(), mode);
}

int HostEachName(const std::string& folder, const std::function<bool(const std::string&)>& visit) {
  if (inMemory) {
    std::vector<std::string> names;
    if (MemoryNames(folder, &names) != 0) return -1;
    for (const std::string& name : names)
      if (!visit(name)) break;
    return 0;
  }
  DIR* dir = opendir(folder.c_str());
  if (!dir) return -1;
  while (struct dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (!visit(entry->d_name)) break;
  }
  closedir(dir);
  return 0;
}

int HostMatchName(const std::string& folder, const std::string& name, std::string* found) {
  if (inMemory) return MemoryMatchName(folder, name, found);
  struct stat info;
  if (lstat((folder + "/" + name).c_str(), &info) == 0) {
    *found = name;
    return 0;
  }
  DIR* dir = opendir(folder.c_str());
  if (!dir) return -1;
  int result = Fail(ENOENT);
  while (struct dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      *found = entry->d_name;
      result = 0;
      break;
    }
  }
  closedir(dir);
  return result;
}

int HostMatchPath(const std::string& path, size_t verbatim, std::string* matched) {
  return inMemory ? MemoryMatchPath(path, verbatim, matched) : Fail(ENOSYS);
}

int HostOpen(const std::string& path, int flags, mode_t mode) {
  return inMemory ? MemoryOpen(path, flags, mode) : open(path.c_str(), flags, mode);
}

int HostClose(int fd) { return inMemory ? MemoryClose(fd) : close(fd); }

ssize_t HostPread(int fd, void* buffer, size_t count, off_t offset) {
  return inMemory ? MemoryPread(fd, buffer, count, offset) : pread(fd, buffer, count, offset);
}

ssize_t HostPwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return inMemory ? MemoryPwrite(fd, buffer, count, offset) : pwrite(fd, buffer, count, offset);
}

int HostFstat(int fd, struct stat* info) { return inMemory ? MemoryFstat(fd, info) : fstat(fd, info); }

int HostAccessMode(int fd) {
  if (inMemory) return MemoryAccessMode(fd);
  int flags = fcntl(fd, F_GETFL);
  return flags < 0 ? -1 : (flags & O_ACCMODE);
}

int HostSetWriteTime(int fd, const struct timespec& written) {
  if (inMemory) return MemorySetWriteTime(fd, written);
  struct timespec times[2] = {{0, UTIME_OMIT}, written};
  return futimens(fd, times);
}

bool HostReadWholeFile(const std::string& path, std::string* contents) {
  int fd = HostOpen(path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  contents->clear();
  char chunk[65536];
  bool ok = true;
  for (;;) {
    ssize_t got = HostPread(fd, chunk, sizeof chunk, static_cast<off_t>(contents->size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    contents->append(chunk, static_cast<size_t>(got));
  }
  HostClose(fd);
  return ok;
}

bool HostWriteWholeFile(const std::string& path, const std::string& contents) {
  int fd = HostOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; done < contents.size();) {
    ssize_t put = HostPwrite(fd, contents.data() + done, contents.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(put);
  }
  return HostClose(fd) == 0 && ok;
}
