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
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/host.h"
#include "platform/path_parts.h"

namespace wux::fs {
namespace {

using detail::DriveLetterOf;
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

bool IsAscii(const char* p) {
  for (; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}

// The entry of hostDir whose name equals name without regard to case.
std::optional<std::string> ScanCaseInsensitive(const std::string& hostDir, const std::string& ansiName) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir.c_str()));
  if (!dir) return std::nullopt;
  const std::string wanted = AnsiUpperCase(ansiName);
  const bool asciiWanted = IsAscii(ansiName.c_str());
  std::optional<std::string> best;
  while (dirent* e = readdir(dir.get())) {
    // ASCII names compare without conversion: folders with many entries are
    // searched for every new file created in them.
    if (asciiWanted && IsAscii(e->d_name) &&
        (std::strlen(e->d_name) != ansiName.size() || strcasecmp(e->d_name, ansiName.c_str()) != 0))
      continue;
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (AnsiUpperCase(Utf8ToAnsi(name)) != wanted) continue;
    if (!best || name < *best) best = name;
  }
  return best;
}

// The folders read while a FolderListingScope lives: host folder -> the
// upper-case form of each name -> the first such name in byte order.
struct FolderListings {
  using Names = std::unordered_map<std::string, std::string>;
  std::mutex mutex;
  // The host folders of the live scopes, without a closing slash.
  std::vector<std::string> roots;
  std::unordered_map<std::string, Names> folders;

  bool Covers(const std::string& hostDir) const {
    for (const std::string& root : roots)
      if (hostDir.compare(0, root.size(), root) == 0 && (hostDir.size() == root.size() || hostDir[root.size()] == '/'))
        return true;
    return false;
  }

  static void Add(Names& names, const std::string& name) {
    const std::string key = AnsiUpperCase(Utf8ToAnsi(name));
    auto [it, added] = names.emplace(key, name);
    if (!added && name < it->second) it->second = name;
  }
  Names* Read(const std::string& hostDir) {
    if (auto it = folders.find(hostDir); it != folders.end()) return &it->second;
    std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir.c_str()));
    if (!dir) return nullptr;
    Names names;
    while (dirent* e = readdir(dir.get())) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") Add(names, name);
    }
    return &folders.emplace(hostDir, std::move(names)).first->second;
  }
};

FolderListings& Listings() {
  static FolderListings listings;
  return listings;
}

std::optional<std::string> FindCaseInsensitive(const std::string& hostDir, const std::string& ansiName) {
  FolderListings& listings = Listings();
  std::unique_lock lock(listings.mutex);
  if (!listings.Covers(hostDir)) {
    lock.unlock();
    return ScanCaseInsensitive(hostDir, ansiName);
  }
  const FolderListings::Names* names = listings.Read(hostDir);
  if (!names) return std::nullopt;
  const auto it = names->find(AnsiUpperCase(ansiName));
  if (it == names->end()) return std::nullopt;
  return it->second;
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

}  // namespace

FolderListingScope::FolderListingScope(const std::string& folder) {
  if (const auto host = TryHostPath(folder)) root_ = *host;
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  if (root_.empty()) return;
  std::lock_guard lock(Listings().mutex);
  Listings().roots.push_back(root_);
}

FolderListingScope::~FolderListingScope() {
  if (root_.empty()) return;
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  listings.roots.erase(std::find(listings.roots.begin(), listings.roots.end(), root_));
  if (listings.roots.empty()) listings.folders.clear();
}

void NoteChanged() {
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  listings.folders.clear();
}

void NoteCreated(const std::string& hostPath) {
  FolderListings& listings = Listings();
  std::lock_guard lock(listings.mutex);
  if (listings.folders.empty()) return;
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return;
  // The folder may be kept with or without its closing slash.
  for (const std::string& folder : {hostPath.substr(0, slash), hostPath.substr(0, slash + 1)}) {
    const auto it = listings.folders.find(folder);
    if (it != listings.folders.end()) FolderListings::Add(it->second, hostPath.substr(slash + 1));
  }
}

std::optional<std::string> TryHostPath(const std::string& path) {
  const std::string win = ExpandFileName(path);
  const auto& drives = Host().drives;
  const auto it = drives.find(DriveLetterOf(win));
  if (it == drives.end()) return std::nullopt;
  std::string host = it->second;
  bool parentExists = true;
  for (const std::string& part : SplitComponents(win.substr(2))) {
    const std::string utf8 = AnsiToUtf8(part);
    std::string candidate = JoinHost(host, utf8);
    if (parentExists) {
      struct stat st;
      if (::lstat(candidate.c_str(), &st) != 0) {
        if (auto match = FindCaseInsensitive(host, part))
          candidate = JoinHost(host, *match);
        else
          parentExists = false;
      }
    }
    host = candidate;
  }
  return host;
}

std::string WindowsPathOf(const std::string& hostPath) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(hostPath, ec);
  const std::string normal = (ec ? std::filesystem::path(hostPath) : abs).lexically_normal().string();
  char bestLetter = 0;
  size_t bestLength = 0;
  for (const auto& [letter, root] : Host().drives) {
    const bool covers =
        root == "/" || normal == root ||
        (normal.compare(0, root.size(), root) == 0 && normal.size() > root.size() && normal[root.size()] == '/');
    if (covers && (bestLetter == 0 || root.size() > bestLength)) {
      bestLetter = letter;
      bestLength = root.size();
    }
  }
  if (!bestLetter) return "Z:\\" + Utf8ToAnsi(normal.substr(1));
  const std::string root = Host().drives.at(bestLetter);
  std::string rest = normal.substr(std::min(normal.size(), root == "/" ? size_t{0} : root.size()));
  std::string out = std::string(1, bestLetter) + ":\\";
  bool first = true;
  for (const std::string& part : SplitComponents(rest)) {
    if (!first) out += '\\';
    out += Utf8ToAnsi(part);
    first = false;
  }
  return out;
}

bool FileExists(const std::string& path) {
  const auto host = TryHostPath(path);
  struct stat st;
  return host && StatHost(*host, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  const auto host = TryHostPath(path);
  struct stat st;
  return host && StatHost(*host, st) && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& path) {
  const auto host = TryHostPath(path);
  struct stat st;
  if (!host || !StatHost(*host, st) || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool CreateDir(const std::string& path) {
  const auto host = TryHostPath(path);
  if (!host || ::mkdir(host->c_str(), 0777) != 0) return false;
  NoteCreated(*host);
  return true;
}

bool RemoveDir(const std::string& path) {
  const auto host = TryHostPath(path);
  NoteChanged();
  return host && ::rmdir(host->c_str()) == 0;
}

bool DeleteFile(const std::string& path) {
  const auto host = TryHostPath(path);
  struct stat st;
  if (!host || !StatHost(*host, st) || S_ISDIR(st.st_mode)) return false;
  if (AttrFromHost(*host, st) & faReadOnly) return false;  // as Windows refuses
  NoteChanged();
  return ::unlink(host->c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  const auto a = TryHostPath(from);
  const auto b = TryHostPath(to);
  struct stat st;
  if (!a || !b || StatHost(*b, st)) return false;
  NoteChanged();
  return ::rename(a->c_str(), b->c_str()) == 0;
}

bool RewriteFile(const std::string& path, std::string_view bytes) {
  const auto host = TryHostPath(path);
  if (!host) return false;
  bool created = false;
  int fd = ::open(host->c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // Without O_EXCL, so that a dangling link gets its target created.
    fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    created = fd >= 0;
    if (created) NoteCreated(*host);
  }
  if (fd < 0) return false;
  const std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Read-only is the missing write bit, whoever runs the program.
  if (!created && (AttrFromHost(*host, st) & faReadOnly)) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  const auto size = static_cast<off_t>(bytes.size());
  const auto fail = [&] {
    if (created) {
      char real[PATH_MAX];
      if (::realpath(host->c_str(), real)) ::unlink(real);
      NoteChanged();
    }
    return false;
  };
  if (size > 0 && ::posix_fallocate(fd, 0, size) != 0) return fail();
  for (off_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, static_cast<size_t>(size - done), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail();
    done += n;
  }
  return ::ftruncate(fd, size) == 0 || fail();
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
  const auto host = TryHostPath(path);
  struct stat st;
  if (!host || !StatHost(*host, st)) return -1;
  return AttrFromHost(*host, st);
}

bool FileSetAttr(const std::string& path, int32_t attr) {
  const auto host = TryHostPath(path);
  struct stat st;
  if (!host || !StatHost(*host, st)) return false;
  if (!S_ISDIR(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    if (attr & faReadOnly) {
      mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode |= static_cast<mode_t>(0222 & ~mask) | S_IWUSR;
    }
    if (::chmod(host->c_str(), mode) != 0) return false;
  }
  char value[16];
  const int n = std::snprintf(value, sizeof(value), "0x%x", attr & (faHidden | faSysFile | faArchive));
  // Kept only where the file system has extended attributes.
  ::setxattr(host->c_str(), kDosAttrName, value, static_cast<size_t>(n), 0);
  return true;
}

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
    const std::string name = Utf8ToAnsi(hostName);
    if (!MatchesMask(name, mask)) continue;
    struct stat st;
    const std::string full = JoinHost(*hostDir, hostName);
    if (!StatHost(full, st)) continue;
    SearchRec rec;
    rec.name = name;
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

std::string WindowsDirectory() {
  HostEnvironment& env = Host();
  if (!env.windowsDirReady) {
    ForceDirectories(env.windowsDir + "\\Temp");
    env.windowsDirReady = true;
  }
  return env.windowsDir;
}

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

int64_t UnixFromDosDateTime(int32_t dosDateTime) {
  const uint32_t v = static_cast<uint32_t>(dosDateTime);
  std::tm tm{};
  tm.tm_year = static_cast<int>((v >> 25) & 0x7F) + 80;
  tm.tm_mon = static_cast<int>((v >> 21) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>((v >> 16) & 0x1F);
  tm.tm_hour = static_cast<int>((v >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((v >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(v & 0x1F) * 2;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace wux::fs
