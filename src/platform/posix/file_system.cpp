#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_tree.h"
#include "platform/host.h"
#include "platform/path_parts.h"
#include "platform/posix/host_files.h"

namespace wux::fs {
namespace {

using detail::DriveLetterOf;
using detail::NamesBelow;
using detail::SplitComponents;

constexpr char kDosAttrName[] = "user.DOSATTRIB";

std::string JoinHost(const std::string& base, const std::string& name) {
  if (base.empty() || base.back() == '/') return base + name;
  return base + "/" + name;
}

struct DirCloser {
  void operator()(DIR* d) const {
    if (d) closedir(d);
  }
};

using detail::Presence;

// A host folder as the listings key it: no closing slash, except the root.
std::string FolderKey(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The folder part of a host path ("/" for a name at the root).
std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

Presence PresenceOfType(unsigned char type) {
  if (type == DT_DIR) return Presence::Folder;
  if (type == DT_REG) return Presence::File;
  return Presence::Unknown;  // links, devices, and file systems that do not say
}

// How a name is looked for without regard to case: its ANSI form in the
// code page, upper-cased. A host name the code page cannot hold has none and
// is never found that way, so "??.txt" finds no "日記.txt".
std::optional<std::string> FoldedHostName(const std::string& hostName) {
  auto ansi = Utf8ToAnsiExact(hostName);
  if (!ansi) return std::nullopt;
  return AnsiUpperCase(*ansi);
}

// What a folder holds, keyed by the folded form of each name.
struct FolderListing {
  struct Name {
    std::string host;
    Presence presence;
  };
  // Host names of one folded form, in byte order: the first is the one a
  // lookup takes when none matches exactly.
  std::unordered_map<std::string, std::vector<Name>> byFold;

  void Add(const std::string& hostName, Presence presence) {
    const auto folded = FoldedHostName(hostName);
    if (!folded) return;
    std::vector<Name>& names = byFold[*folded];
    auto at = std::lower_bound(names.begin(), names.end(), hostName,
                               [](const Name& n, const std::string& h) { return n.host < h; });
    if (at != names.end() && at->host == hostName)
      at->presence = presence;
    else
      names.insert(at, {hostName, presence});
  }
  void Remove(const std::string& hostName) {
    const auto folded = FoldedHostName(hostName);
    if (!folded) return;
    const auto it = byFold.find(*folded);
    if (it == byFold.end()) return;
    std::erase_if(it->second, [&](const Name& n) { return n.host == hostName; });
    if (it->second.empty()) byFold.erase(it);
  }
  // The entry a Windows name stands for: the exact host name when there is
  // one, else the first that folds alike.
  const Name* Find(const std::string& ansiName) const {
    const auto it = byFold.find(AnsiUpperCase(ansiName));
    if (it == byFold.end()) return nullptr;
    const std::string exact = AnsiToUtf8(ansiName);
    for (const Name& n : it->second)
      if (n.host == exact) return &n;
    return &it->second.front();
  }
};

std::optional<FolderListing> ReadFolder(const std::string& hostDir) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir.c_str()));
  if (!dir) return std::nullopt;
  FolderListing listing;
  while (dirent* e = readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") listing.Add(name, PresenceOfType(e->d_type));
  }
  return listing;
}

// The folders read while a FolderListingScope lives, and the scopes' own
// folders, resolved once.
struct FolderListings {
  struct Root {
    std::string host;     // host folder, as FolderKey gives it
    std::string windows;  // its Windows path upper-cased, no closing backslash; empty when it did not exist
  };
  std::mutex mutex;
  std::vector<Root> roots;
  std::unordered_map<std::string, FolderListing> folders;

  bool Covers(const std::string& hostDir) const {
    for (const Root& root : roots)
      if (hostDir.compare(0, root.host.size(), root.host) == 0 &&
          (hostDir.size() == root.host.size() || hostDir[root.host.size()] == '/' || root.host == "/"))
        return true;
    return false;
  }
  // The listing of a covered folder, read on first use; nothing when it
  // cannot be read.
  const FolderListing* Read(const std::string& hostDir) {
    if (auto it = folders.find(hostDir); it != folders.end()) return &it->second;
    auto listing = ReadFolder(hostDir);
    if (!listing) return nullptr;
    return &folders.emplace(hostDir, std::move(*listing)).first->second;
  }
  // The scope folder that holds a Windows path (upper-cased), and the rest
  // of the path after it.
  const Root* RootOf(const std::string& upperPath, size_t& restAt) const {
    const Root* best = nullptr;
    for (const Root& root : roots) {
      const std::string& w = root.windows;
      if (w.empty() || upperPath.compare(0, w.size(), w) != 0) continue;
      if (upperPath.size() != w.size() && upperPath[w.size()] != '\\') continue;
      if (!best || w.size() > best->windows.size()) best = &root;
    }
    if (best) restAt = best->windows.size();
    return best;
  }
};

FolderListings& Listings() {
  static FolderListings listings;
  return listings;
}

// The entry of a folder nothing keeps a listing of, by reading it.
std::optional<FolderListing::Name> ScanCaseInsensitive(const std::string& hostDir, const std::string& ansiName) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir.c_str()));
  if (!dir) return std::nullopt;
  const std::string wanted = AnsiUpperCase(ansiName);
  std::optional<FolderListing::Name> best;
  while (dirent* e = readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (best && name >= best->host) continue;
    if (FoldedHostName(name) != wanted) continue;
    best = FolderListing::Name{name, PresenceOfType(e->d_type)};
  }
  return best;
}

bool StatHost(const std::string& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

int32_t AttrFromHost(const std::string& host, const struct stat& st) {
  int32_t attr = 0;
  if (S_ISDIR(st.st_mode))
    attr |= faDirectory;
  else if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    attr |= faReadOnly;
  char value[32] = {};
  const ssize_t n = getxattr(host.c_str(), kDosAttrName, value, sizeof(value) - 1);
  if (n > 0) {
    value[n] = 0;
    const long stored = std::strtol(value, nullptr, 0);
    attr |= static_cast<int32_t>(stored) & (faHidden | faSysFile | faArchive);
  } else if (!S_ISDIR(st.st_mode)) {
    attr |= faArchive;
  }
  return attr;
}

std::string Upper(const std::string& s) { return AnsiUpperCase(s); }

std::atomic<int>& ScopeCount() {
  static std::atomic<int> count{0};
  return count;
}

std::string ExcludeTrailingBackslashOf(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

class UniqueFd {
public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

private:
  int fd_;
};

// The name of the entry of an open folder that answers to `name`: the name
// itself when it is there, else, when `fold` holds, the first entry (in
// byte order) that folds to the same name (FoldedHostName: a name the code
// page cannot hold folds to none and is never taken).
std::optional<std::string> EntryName(int dirFd, const std::string& utf8, const std::string* fold) {
  struct stat st;
  if (::fstatat(dirFd, utf8.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return utf8;
  if (!fold) return std::nullopt;
  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return std::nullopt;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listFd));
  if (!dir) {
    ::close(listFd);
    return std::nullopt;
  }
  const std::string wanted = AnsiUpperCase(*fold);
  std::optional<std::string> best;
  while (dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || FoldedHostName(name) != wanted) continue;
    if (!best || name < *best) best = name;
  }
  return best;
}

// Going down from an open folder through named folders, one name at a time,
// never through a link.
struct Descent {
  enum class Stop { None, Missing, Link, NotFolder, Failed };
  UniqueFd folder;         // the deepest folder reached
  Stop stop = Stop::None;  // why the walk ended early
  size_t reached = 0;      // names gone through
};

// names: ANSI names with `fold`, else host names taken as they are.
Descent Descend(UniqueFd start, const std::vector<std::string>& names, size_t count, bool fold) {
  Descent d;
  d.folder = std::move(start);
  for (; d.reached < count; ++d.reached) {
    const std::string& name = names[d.reached];
    const auto entry = EntryName(d.folder.get(), fold ? AnsiToUtf8(name) : name, fold ? &name : nullptr);
    if (!entry) {
      d.stop = Descent::Stop::Missing;
      return d;
    }
    UniqueFd next(::openat(d.folder.get(), entry->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      struct stat st;
      if (::fstatat(d.folder.get(), entry->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        d.stop = Descent::Stop::Missing;
      else
        d.stop = S_ISLNK(st.st_mode)   ? Descent::Stop::Link
                 : S_ISDIR(st.st_mode) ? Descent::Stop::Failed
                                       : Descent::Stop::NotFolder;
      return d;
    }
    d.folder = std::move(next);
  }
  return d;
}

Removal StoppedAt(Descent::Stop stop) {
  switch (stop) {
    case Descent::Stop::None: break;
    case Descent::Stop::Missing: return Removal::Missing;
    case Descent::Stop::Link:
    case Descent::Stop::NotFolder: return Removal::PassesLink;
    case Descent::Stop::Failed: return Removal::Failed;
  }
  return Removal::Failed;
}

// Removes names.back() from the folder the names before it lead to.
Removal RemoveLast(UniqueFd start, const std::vector<std::string>& names, bool fold, bool folder) {
  Descent d = Descend(std::move(start), names, names.size() - 1, fold);
  if (d.stop != Descent::Stop::None) return StoppedAt(d.stop);
  const std::string& last = names.back();
  const auto entry = EntryName(d.folder.get(), fold ? AnsiToUtf8(last) : last, fold ? &last : nullptr);
  struct stat st;
  if (!entry || ::fstatat(d.folder.get(), entry->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Removal::Missing;
  if (folder) {
    if (S_ISLNK(st.st_mode)) return Removal::Link;
    if (!S_ISDIR(st.st_mode)) return Removal::WrongKind;
  } else {
    if (S_ISDIR(st.st_mode)) return Removal::WrongKind;
    // Read-only is the missing write bit, as for DeleteFile; a link has none of its own.
    if (!S_ISLNK(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Removal::ReadOnly;
  }
  NoteChanged();
  if (::unlinkat(d.folder.get(), entry->c_str(), folder ? AT_REMOVEDIR : 0) == 0) return Removal::Removed;
  if (errno == ENOENT) return Removal::Missing;
  if (folder && (errno == ENOTEMPTY || errno == EEXIST)) return Removal::NotEmpty;
  return Removal::Failed;
}

UniqueFd OpenTrusted(const std::string& hostFolder) {
  return UniqueFd(::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::optional<std::vector<std::string>> HostNamesBelow(const std::string& hostBase, const std::string& hostPath) {
  std::string root = hostBase;
  if (root.empty() || root.back() != '/') root += '/';
  if (hostPath.size() <= root.size() || hostPath.compare(0, root.size(), root) != 0) return std::nullopt;
  std::vector<std::string> names;
  size_t start = root.size();
  for (size_t slash; (slash = hostPath.find('/', start)) != std::string::npos; start = slash + 1)
    if (slash > start) names.push_back(hostPath.substr(start, slash - start));
  if (start < hostPath.size()) names.push_back(hostPath.substr(start));
  for (const std::string& name : names)
    if (name == "." || name == "..") return std::nullopt;
  if (names.empty()) return std::nullopt;
  return names;
}

// A folder itself: from its parent, opened as the caller gave it.
Removal RemoveTrustedFolder(const std::string& hostFolder) {
  std::string folder = hostFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos || slash + 1 >= folder.size()) return Removal::Failed;
  return RemoveLast(OpenTrusted(slash == 0 ? "/" : folder.substr(0, slash)), {folder.substr(slash + 1)}, false, true);
}

// Removes what `names` lead to below the trusted host folder.
Removal RemoveBelow(const std::optional<std::string>& hostBase, const std::optional<std::vector<std::string>>& names,
                    bool fold, bool folder) {
  if (!names || !hostBase) return Removal::PassesLink;
  if (names->empty()) return RemoveTrustedFolder(*hostBase);
  UniqueFd start = OpenTrusted(*hostBase);
  if (start.get() < 0) return Removal::Missing;
  return RemoveLast(std::move(start), *names, fold, folder);
}

}  // namespace

Removal DeleteFileBelow(const std::string& base, const std::string& path) {
  return RemoveBelow(TryHostPath(base), NamesBelow(base, path, false), true, false);
}

Removal RemoveDirBelow(const std::string& base, const std::string& folder) {
  return RemoveBelow(TryHostPath(base), NamesBelow(base, folder, true), true, true);
}

Removal DeleteHostFileBelow(const std::string& hostBase, const std::string& hostPath) {
  return RemoveBelow(hostBase, HostNamesBelow(hostBase, hostPath), false, false);
}

Removal RemoveHostDirBelow(const std::string& hostBase, const std::string& hostFolder) {
  return RemoveBelow(hostBase, HostNamesBelow(hostBase, hostFolder), false, true);
}

FolderWalk WalkFolders(const std::string& base, const std::string& folder) {
  FolderWalk walk;
  const auto names = NamesBelow(base, folder, true);
  const auto hostBase = TryHostPath(base);
  if (!names || !hostBase) return walk;
  const Descent d = Descend(OpenTrusted(*hostBase), *names, names->size(), true);
  walk.realFolders = d.reached;
  if (d.stop != Descent::Stop::Link && d.stop != Descent::Stop::NotFolder) return walk;
  walk.link = detail::PathBelow(base, *names, d.reached + 1);
  return walk;
}

bool IsLink(const std::string& path) {
  const auto host = TryHostPath(path);
  struct stat st;
  return host && ::lstat(host->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

FolderListingScope::FolderListingScope(const std::string& folder) {
  const auto resolved = detail::ResolveHostPath(folder);
  if (!resolved) return;
  root_ = FolderKey(resolved->path);
  std::string windows;
  // Paths under the folder start from it instead of from the drive root.
  if (resolved->presence == Presence::Folder || (resolved->presence == Presence::Unknown && DirectoryExists(folder)))
    windows = AnsiUpperCase(ExcludeTrailingBackslashOf(ExpandFileName(folder)));
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  listings.roots.push_back({root_, windows});
  ++ScopeCount();
}

FolderListingScope::~FolderListingScope() {
  if (root_.empty()) return;
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  listings.roots.erase(std::find_if(listings.roots.begin(), listings.roots.end(),
                                    [&](const FolderListings::Root& r) { return r.host == root_; }));
  --ScopeCount();
  if (listings.roots.empty()) listings.folders.clear();
}

void NoteChanged() {
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  listings.folders.clear();
}

void NoteCreated(const std::string& hostPath) { detail::NoteCreated(hostPath, Presence::Unknown); }

void NoteRemoved(const std::string& hostPath) {
  if (ScopeCount() == 0) return;
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  const std::string key = FolderKey(hostPath);
  if (const auto it = listings.folders.find(ParentOf(key)); it != listings.folders.end())
    it->second.Remove(key.substr(key.rfind('/') + 1));
  // A removed folder takes the listings of everything in it along, and a
  // scope's folder is looked for from its drive again.
  const std::string inside = key == "/" ? key : key + "/";
  const auto within = [&](const std::string& folder) {
    return folder == key || folder.compare(0, inside.size(), inside) == 0;
  };
  std::erase_if(listings.folders, [&](const auto& folder) { return within(folder.first); });
  for (FolderListings::Root& root : listings.roots)
    if (within(root.host)) root.windows.clear();
}

namespace detail {

void NoteCreated(const std::string& hostPath, Presence presence) {
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  if (listings.folders.empty()) return;
  const std::string key = FolderKey(hostPath);
  if (const auto it = listings.folders.find(ParentOf(key)); it != listings.folders.end())
    it->second.Add(key.substr(key.rfind('/') + 1), presence);
}

std::optional<ResolvedPath> ResolveHostPath(const std::string& path) {
  const std::string win = ExpandFileName(path);
  const auto& drives = Host().drives;
  const auto drive = drives.find(DriveLetterOf(win));
  if (drive == drives.end()) return std::nullopt;
  ResolvedPath out{drive->second, Presence::Unknown};
  std::string rest = win.substr(2);
  FolderListings& listings = Listings();
  std::unique_lock<std::mutex> lock;
  if (ScopeCount() > 0) {
    lock = std::unique_lock(listings.mutex);
    size_t restAt = 0;
    if (const FolderListings::Root* root = listings.RootOf(AnsiUpperCase(win), restAt)) {
      out.path = root->host;
      out.presence = Presence::Folder;
      rest = win.substr(restAt);
    }
  }
  // Built in place, one name at a time: a path of many folders costs time in
  // proportion to its length. Names are looked up only while their folder
  // exists and the path is one the host can still look up.
  bool parentExists = true;
  for (const std::string& part : SplitComponents(rest)) {
    const size_t parentLength = out.path.size();
    if (out.path.empty() || out.path.back() != '/') out.path += '/';
    const size_t nameAt = out.path.size();
    out.path += AnsiToUtf8(part);
    if (!parentExists) continue;
    const auto takeName = [&](const std::string& host) {
      out.path.resize(nameAt);
      out.path += host;
    };
    struct stat st;
    if (out.path.size() >= PATH_MAX) {
      parentExists = false;
    } else if (const std::string folder = FolderKey(out.path.substr(0, parentLength));
               lock.owns_lock() && listings.Covers(folder)) {
      // The folder's listing answers, without asking the host.
      const FolderListing* listing = listings.Read(folder);
      if (const FolderListing::Name* found = listing ? listing->Find(part) : nullptr) {
        takeName(found->host);
        out.presence = found->presence;
      } else {
        parentExists = false;
      }
    } else if (::lstat(out.path.c_str(), &st) == 0) {
      out.presence = S_ISDIR(st.st_mode) ? Presence::Folder : S_ISREG(st.st_mode) ? Presence::File : Presence::Unknown;
    } else if (auto match = ScanCaseInsensitive(folder, part)) {
      takeName(match->host);
      out.presence = match->presence;
    } else {
      parentExists = false;
    }
  }
  if (!parentExists) out.presence = Presence::Missing;
  return out;
}

}  // namespace detail

// Linux (and Wine on it) takes a name with a dot or space at its end as a
// name of its own.
std::string SystemPathForm(const std::string& path) { return path; }

std::optional<std::string> TryHostPath(const std::string& path) {
  auto resolved = detail::ResolveHostPath(path);
  if (!resolved) return std::nullopt;
  return std::move(resolved->path);
}

namespace detail {
// No drive letter is the host's own: every one comes from the drive map.
bool HostDriveLetterFree(char) { return true; }

std::vector<HostEntry> HostFolderEntries(const std::string& hostFolder) {
  std::vector<HostEntry> entries;
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(hostFolder.c_str()));
  if (!dir) return entries;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool folder = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      folder = ::fstatat(::dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({name, hostFolder + (hostFolder.ends_with('/') ? "" : "/") + name, folder});
  }
  std::sort(entries.begin(), entries.end(), [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
  return entries;
}
}  // namespace detail

std::string DriveProblem(const std::string& path) {
  const std::string drive = std::string(1, DriveLetterOf(ExpandFileName(path))) + ":";
  if (Host().drives.count(drive[0])) return {};
  return "drive " + drive + " is not mapped to a folder of this computer (map it with --drive " + drive.substr(0, 1) +
         "=FOLDER or in WUX_DRIVES)";
}

std::string WindowsPathOf(const std::string& hostPath) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(hostPath, ec);
  const std::string normal = (ec ? std::filesystem::path(hostPath) : abs).lexically_normal().string();
  char bestLetter = 0;
  std::string bestRoot;
  for (const auto& [letter, root] : Host().drives) {
    const bool covers =
        root == "/" || normal == root ||
        (normal.compare(0, root.size(), root) == 0 && normal.size() > root.size() && normal[root.size()] == '/');
    if (covers && (bestLetter == 0 || root.size() > bestRoot.size())) {
      bestLetter = letter;
      bestRoot = root;
    }
  }
  if (!bestLetter) {
    bestLetter = 'Z';
    bestRoot = "/";
  }
  const std::string rest = normal.substr(std::min(normal.size(), bestRoot == "/" ? size_t{0} : bestRoot.size()));
  return detail::WindowsPathBelow(bestLetter, bestRoot, SplitComponents(rest), '/');
}

namespace {

// The host path of a Windows path and, when it exists, its status; nothing
// when it does not exist (or its drive is not mapped). A lookup that has
// learnt the name is missing spares the host the question.
std::optional<std::string> StatPath(const std::string& path, struct stat& st) {
  auto resolved = detail::ResolveHostPath(path);
  if (!resolved || resolved->presence == Presence::Missing || !StatHost(resolved->path, st)) return std::nullopt;
  return std::move(resolved->path);
}

bool IsReadOnlyMode(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

}  // namespace

bool FileExists(const std::string& path) {
  const auto resolved = detail::ResolveHostPath(path);
  if (!resolved || resolved->presence == Presence::Missing) return false;
  if (resolved->presence == Presence::File) return true;
  struct stat st;
  return resolved->presence != Presence::Folder && StatHost(resolved->path, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  const auto resolved = detail::ResolveHostPath(path);
  if (!resolved || resolved->presence == Presence::Missing || resolved->presence == Presence::File) return false;
  if (resolved->presence == Presence::Folder) return true;
  struct stat st;
  return StatHost(resolved->path, st) && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool CreateDir(const std::string& path) {
  const auto host = TryHostPath(path);
  if (!host || ::mkdir(host->c_str(), 0777) != 0) return false;
  detail::NoteCreated(*host, Presence::Folder);
  return true;
}

bool RemoveDir(const std::string& path) {
  const auto host = TryHostPath(path);
  if (!host || ::rmdir(host->c_str()) != 0) return false;
  NoteRemoved(*host);
  return true;
}

bool DeleteFile(const std::string& path) {
  struct stat st;
  const auto host = StatPath(path, st);
  if (!host || S_ISDIR(st.st_mode)) return false;
  if (IsReadOnlyMode(st)) return false;  // as Windows refuses
  if (::unlink(host->c_str()) != 0) return false;
  NoteRemoved(*host);
  return true;
}

int DeleteFilesIn(const std::string& folder) {
  const auto host = TryHostPath(folder);
  if (!host) return 0;
  const int dirFd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(dirFd));
  if (!dir) {
    ::close(dirFd);
    return 0;
  }
  int deleted = 0;
  while (dirent* e = readdir(dir.get())) {
    struct stat st;
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (::fstatat(dirFd, e->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode) || IsReadOnlyMode(st)) continue;
    if (::unlinkat(dirFd, e->d_name, 0) == 0) ++deleted;
  }
  // What the listings held of the folder is stale now.
  if (deleted > 0) NoteChanged();
  return deleted;
}

bool RenameFile(const std::string& from, const std::string& to) {
  const auto a = detail::ResolveHostPath(from);
  const auto b = detail::ResolveHostPath(to);
  struct stat st;
  if (!a || !b || (b->presence != Presence::Missing && StatHost(b->path, st))) return false;
  if (::rename(a->path.c_str(), b->path.c_str()) != 0) return false;
  NoteRemoved(a->path);
  detail::NoteCreated(b->path, a->presence == Presence::Missing ? Presence::Unknown : a->presence);
  return true;
}

namespace {

FileStamp StampOfStatus(const struct stat& st) {
  FileStamp stamp;
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  stamp.identity = static_cast<uint64_t>(st.st_ino) ^ (static_cast<uint64_t>(st.st_dev) << 40);
  return stamp;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st;
  if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return std::nullopt;
  return StampOfStatus(st);
}

std::optional<FileStamp> RewriteFile(const std::string& path, std::string_view bytes, int64_t offset) {
  const auto host = TryHostPath(path);
  if (!host || offset < 0) return std::nullopt;
  bool created = false;
  int fd = ::open(host->c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // Without O_EXCL, so that a dangling link gets its target created.
    fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    created = fd >= 0;
    if (created) detail::NoteCreated(*host, Presence::File);
  }
  if (fd < 0) return std::nullopt;
  const std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
  const auto fail = [&]() -> std::optional<FileStamp> {
    if (created) {
      char real[PATH_MAX];
      if (::realpath(host->c_str(), real)) ::unlink(real);
      if (struct stat left; ::lstat(host->c_str(), &left) != 0) NoteRemoved(*host);
    }
    return std::nullopt;
  };
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Read-only is the missing write bit, whoever runs the program.
  if (!created && IsReadOnlyMode(st)) return std::nullopt;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return std::nullopt;
  if (offset > static_cast<int64_t>(st.st_size)) return fail();
  const auto size = static_cast<off_t>(offset + static_cast<int64_t>(bytes.size()));
  if (size > static_cast<off_t>(offset) && ::posix_fallocate(fd, static_cast<off_t>(offset), size - offset) != 0)
    return fail();
  for (off_t done = 0; done < size - offset;) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, static_cast<size_t>(size - offset - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail();
    done += n;
  }
  if (::fstat(fd, &st) != 0) return fail();
  if (st.st_size != size && (::ftruncate(fd, size) != 0 || ::fstat(fd, &st) != 0)) return fail();
  return StampOfStatus(st);
}

std::string FolderCreationProblem(const std::string& path) {
  const auto host = TryHostPath(path);
  if (!host) return "drive " + ExpandFileName(path).substr(0, 2) + " is not mapped to a host folder";
  // Up to the deepest folder that is there, then down again, making each
  // missing one as ForceDirectories would until one fails.
  std::vector<std::string> missing;
  std::string at = *host;
  while (at.size() > 1 && at.back() == '/') at.pop_back();
  struct stat st;
  while (::stat(at.c_str(), &st) != 0 && at.size() > 1) {
    missing.push_back(at);
    at = at.substr(0, std::max<size_t>(at.rfind('/'), 1));
  }
  if (missing.empty() && !S_ISDIR(st.st_mode)) return "the host path " + Utf8ToAnsi(at) + " is a file, not a folder";
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) == 0) {
      NoteCreated(*it);
      continue;
    }
    return "the host folder " + Utf8ToAnsi(*it) + " cannot be created: " + std::strerror(errno);
  }
  return {};
}

int32_t FileGetAttr(const std::string& path) {
  struct stat st;
  const auto host = StatPath(path, st);
  if (!host) return -1;
  return AttrFromHost(*host, st);
}

bool FileSetAttr(const std::string& path, int32_t attr) {
  struct stat st;
  const auto host = StatPath(path, st);
  return host && detail::SetHostAttributes(-1, *host, st, attr, false);
}

namespace detail {

bool SetHostAttributes(int fd, const std::string& hostPath, const struct stat& st, int32_t attr, bool fresh) {
  if (!S_ISDIR(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    if (attr & faReadOnly) {
      mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode |= static_cast<mode_t>(0222 & ~mask) | S_IWUSR;
    }
    if (mode != (st.st_mode & 07777) && (fd >= 0 ? ::fchmod(fd, mode) : ::chmod(hostPath.c_str(), mode)) != 0)
      return false;
  }
  const int32_t kept = attr & (faHidden | faSysFile | faArchive);
  if (fresh && !S_ISDIR(st.st_mode) && kept == faArchive) return true;
  char value[16];
  const int n = std::snprintf(value, sizeof(value), "0x%x", kept);
  // Kept only where the file system has extended attributes.
  if (fd >= 0)
    ::fsetxattr(fd, kDosAttrName, value, static_cast<size_t>(n), 0);
  else
    ::setxattr(hostPath.c_str(), kDosAttrName, value, static_cast<size_t>(n), 0);
  return true;
}

}  // namespace detail

std::vector<SearchRec> FindFiles(const std::string& pattern, int32_t attrMask) {
  std::vector<SearchRec> found;
  const std::string win = ExpandFileName(pattern);
  const size_t slash = win.rfind('\\');
  const std::string folder = win.substr(0, slash + 1);
  const std::string mask = win.substr(slash + 1);
  const auto hostDir = TryHostPath(folder);
  if (!hostDir || mask.empty()) return found;
  std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir->c_str()));
  if (!dir) return found;
  const bool atRoot = folder.size() <= 3;
  const int32_t excluded = ~attrMask & (faHidden | faSysFile | faVolumeID | faDirectory);
  while (dirent* e = readdir(dir.get())) {
    const std::string hostName = e->d_name;
    const bool dotEntry = hostName == "." || hostName == "..";
    if (dotEntry && atRoot) continue;
    const auto exact = Utf8ToAnsiExact(hostName);
    const std::string name = exact ? *exact : Utf8ToAnsi(hostName);
    if (!MatchesMask(name, mask)) continue;
    struct stat st;
    const std::string full = JoinHost(*hostDir, hostName);
    if (!StatHost(full, st)) continue;
    SearchRec rec;
    rec.name = name;
    rec.exact = exact.has_value();
    rec.attr = AttrFromHost(full, st);
    if (rec.attr & excluded) continue;
    rec.size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
    rec.time = DosDateTimeFromUnix(static_cast<int64_t>(st.st_mtime));
    found.push_back(std::move(rec));
  }
  std::sort(found.begin(), found.end(), [](const SearchRec& a, const SearchRec& b) {
    const bool aDot = a.name == "." || a.name == "..";
    const bool bDot = b.name == "." || b.name == "..";
    if (aDot != bDot) return aDot;
    return Upper(a.name) < Upper(b.name);
  });
  return found;
}

std::vector<char> DriveLetters() {
  std::vector<char> letters;
  for (const auto& drive : Host().drives) letters.push_back(drive.first);
  return letters;
}

int64_t DiskFree(int drive) {
  const char letter = drive == 0 ? DriveLetterOf(GetCurrentDir()) : static_cast<char>('A' + drive - 1);
  const auto& drives = Host().drives;
  const auto it = drives.find(letter);
  if (it == drives.end()) return -1;
  struct statvfs vfs;
  if (::statvfs(it->second.c_str(), &vfs) != 0) return -1;
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

std::string WindowsDirectory() { return Host().windowsDir; }

int32_t DosDateTimeFromUnix(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  if (tm.tm_year < 80) return (1 << 5 | 1) << 16;  // 1980-01-01 00:00:00
  if (tm.tm_year > 207) tm = std::tm{0, 58, 23, 31, 11, 207, 0, 0, 0, 0, nullptr};
  const uint32_t date = static_cast<uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  const uint32_t time = static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return static_cast<int32_t>(date << 16 | time);
}

namespace {

std::tm TmOfDosDateTime(uint32_t v) {
  std::tm tm{};
  tm.tm_year = static_cast<int>((v >> 25) & 0x7F) + 80;
  tm.tm_mon = static_cast<int>((v >> 21) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>((v >> 16) & 0x1F);
  tm.tm_hour = static_cast<int>((v >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((v >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(v & 0x1F) * 2;
  tm.tm_isdst = -1;
  return tm;
}

int64_t MakeLocalTime(uint32_t v) {
  std::tm tm = TmOfDosDateTime(v);
  return static_cast<int64_t>(std::mktime(&tm));
}

int64_t AsUtc(uint32_t v) {
  std::tm tm = TmOfDosDateTime(v);
  return static_cast<int64_t>(timegm(&tm));
}

}  // namespace

int64_t UnixFromDosDateTime(int32_t dosDateTime) {
  const auto v = static_cast<uint32_t>(dosDateTime);
  // (Minutes and seconds past their range reach into the next hour.)
  if (((v >> 5) & 0x3F) > 59 || (v & 0x1F) > 29) return MakeLocalTime(v);
  // mktime reads the time zone file again on every call. Within an hour of
  // local time whose offset from UTC is the same at its first and its last
  // second (every hour but those the clocks change in) it is that offset,
  // so it is asked once per hour, per thread.
  thread_local std::unordered_map<uint32_t, std::optional<int64_t>> offsets;
  thread_local std::string zone;
  if (const char* tz = std::getenv("TZ"); zone != (tz ? tz : "")) {
    zone = tz ? tz : "";
    offsets.clear();
  }
  const uint32_t hour = v & ~uint32_t{0x7FF};
  auto it = offsets.find(hour);
  if (it == offsets.end()) {
    if (offsets.size() > 4096) offsets.clear();
    const uint32_t last = hour | 59u << 5 | 29u;  // hh:59:58
    const int64_t first = AsUtc(hour) - MakeLocalTime(hour);
    std::optional<int64_t> offset;
    if (MakeLocalTime(hour) != -1 && AsUtc(last) - MakeLocalTime(last) == first) offset = first;
    it = offsets.emplace(hour, offset).first;
  }
  if (!it->second) return MakeLocalTime(v);
  return AsUtc(v) - *it->second;
}

}  // namespace wux::fs
