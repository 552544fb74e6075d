#include "platform/file_system.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/host.h"
#include "platform/path_parts.h"
#include "platform/win32/wide.h"

namespace wux::fs {
namespace {

using detail::DriveLetterOf;
using detail::SplitComponents;

constexpr int32_t kKeptAttributes = faReadOnly | faHidden | faSysFile | faDirectory | faArchive;
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;  // 1970-01-01 in 100 ns since 1601

struct FindCloser {
  void operator()(HANDLE h) const {
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
  }
};

DWORD Attributes(const std::string& path) {
  const auto wide = win32::WidePath(path);
  return wide ? ::GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(DWORD attr) { return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY); }
bool IsFile(DWORD attr) { return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY); }

int64_t FileTimeToUnix(const FILETIME& t) {
  const int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime);
  return (ticks - kUnixEpochInFileTime) / 10000000;
}

FILETIME UnixToFileTime(int64_t seconds) {
  const uint64_t ticks = static_cast<uint64_t>(seconds * 10000000 + kUnixEpochInFileTime);
  return {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

std::optional<std::string> TryHostPath(const std::string& path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return std::nullopt;
  return win32::WideToUtf8(*wide);
}

std::string WindowsPathOf(const std::string& hostPath) {
  const std::wstring wide = win32::Utf8ToWide(hostPath.empty() ? std::string(".") : hostPath);
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  full.resize(n ? ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr) : 0);
  if (full.empty()) full = wide;
  const std::string utf8 = win32::WideToUtf8(full);
  // In a host with mapped drives, the drive whose folder holds the path.
  char bestLetter = 0;
  size_t bestLength = 0;
  for (const auto& [letter, root] : Host().drives) {
    const bool covers = utf8.size() >= root.size() && AnsiSameText(utf8.substr(0, root.size()), root) &&
                        (utf8.size() == root.size() || root.back() == '\\' || utf8[root.size()] == '\\');
    if (covers && root.size() > bestLength) {
      bestLetter = letter;
      bestLength = root.size();
    }
  }
  if (!bestLetter) return win32::WideToAnsi(full);
  std::string out = std::string(1, bestLetter) + ":\\";
  bool first = true;
  for (const std::string& part : SplitComponents(utf8.substr(bestLength))) {
    if (!first) out += '\\';
    out += Utf8ToAnsi(part);
    first = false;
  }
  return out;
}

bool FileExists(const std::string& path) { return IsFile(Attributes(path)); }

bool DirectoryExists(const std::string& path) { return IsFolder(Attributes(path)); }

int64_t FileSize(const std::string& path) {
  const auto wide = win32::WidePath(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!wide || !::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return -1;
  return static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

bool CreateDir(const std::string& path) {
  const auto wide = win32::WidePath(path);
  return wide && ::CreateDirectoryW(wide->c_str(), nullptr);
}

std::string FolderCreationProblem(const std::string& path) {
  std::string at = ExpandFileName(path);
  while (at.size() > 3 && at.back() == '\\') at.pop_back();
  std::vector<std::string> missing;
  while (!DirectoryExists(at) && at.size() > 3) {
    if (FileExists(at)) return at + " is a file, not a folder";
    missing.push_back(at);
    at = at.substr(0, at.rfind('\\'));
    if (at.size() == 2) at += '\\';
  }
  if (!DirectoryExists(at)) return "the drive " + at.substr(0, 2) + " is not there";
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const auto wide = win32::WidePath(*it);
    if (!wide) return "the drive " + it->substr(0, 2) + " is not there";
    if (::CreateDirectoryW(wide->c_str(), nullptr)) continue;
    const DWORD error = ::GetLastError();
    return "the folder " + *it + " cannot be created: " + Utf8ToAnsi(win32::ErrorText(error));
  }
  return {};
}

bool RemoveDir(const std::string& path) {
  const auto wide = win32::WidePath(path);
  return wide && ::RemoveDirectoryW(wide->c_str());
}

bool DeleteFile(const std::string& path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return false;
  const DWORD attr = ::GetFileAttributesW(wide->c_str());
  // Checked here too: Wine run as root would delete a read-only file.
  if (!IsFile(attr) || (attr & FILE_ATTRIBUTE_READONLY)) return false;
  return ::DeleteFileW(wide->c_str());
}

bool RenameFile(const std::string& from, const std::string& to) {
  const auto a = win32::WidePath(from);
  const auto b = win32::WidePath(to);
  return a && b && ::MoveFileW(a->c_str(), b->c_str());
}

// Windows finds names without regard to case by itself, so there is no
// folder listing to keep.
FolderListingScope::FolderListingScope(const std::string&) {}
FolderListingScope::~FolderListingScope() = default;
void NoteCreated(const std::string&) {}
void NoteRemoved(const std::string&) {}
void NoteChanged() {}

std::optional<FileStamp> StampOf(const std::string& path) {
  const auto wide = win32::WidePath(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!wide || !::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  const auto ticks = [](const FILETIME& t) {
    return static_cast<int64_t>(static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime);
  };
  FileStamp stamp;
  stamp.size = static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
  stamp.modified = ticks(data.ftLastWriteTime);
  stamp.changed = ticks(data.ftCreationTime);
  return stamp;
}

std::optional<FileStamp> RewriteFile(const std::string& path, std::string_view bytes, int64_t offset) {
  const auto wide = win32::WidePath(path);
  if (!wide || offset < 0) return std::nullopt;
  const DWORD attr = ::GetFileAttributesW(wide->c_str());
  // Checked here too: Wine run as root would open a read-only file for writing.
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return std::nullopt;
  const bool created = attr == INVALID_FILE_ATTRIBUTES;
  // OPEN_ALWAYS writes into the existing file (through a link to its
  // target) instead of replacing it; no sharing while it is rewritten.
  const HANDLE handle =
      ::CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::unique_ptr<void, decltype(&::CloseHandle)> closer(handle, &::CloseHandle);
  const auto fail = [&]() -> std::optional<FileStamp> {
    if (created) {
      closer.reset();
      ::DeleteFileW(wide->c_str());
    }
    return std::nullopt;
  };
  // Room first: extending the file to the new length before the old bytes
  // are overwritten leaves them whole when the disk is full.
  LARGE_INTEGER size;
  size.QuadPart = static_cast<LONGLONG>(offset + static_cast<int64_t>(bytes.size()));
  LARGE_INTEGER current;
  if (!::GetFileSizeEx(handle, &current) || offset > current.QuadPart) return fail();
  if (size.QuadPart > current.QuadPart) {
    if (!::SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) return fail();
  }
  LARGE_INTEGER start{};
  start.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) return fail();
  for (size_t done = 0; done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return fail();
    done += written;
  }
  if (!::SetEndOfFile(handle)) return fail();
  closer.reset();
  return StampOf(path);
}

int32_t FileGetAttr(const std::string& path) {
  const DWORD attr = Attributes(path);
  if (attr == INVALID_FILE_ATTRIBUTES) return -1;
  return static_cast<int32_t>(attr) & kKeptAttributes;
}

bool FileSetAttr(const std::string& path, int32_t attr) {
  const auto wide = win32::WidePath(path);
  if (!wide) return false;
  DWORD bits = static_cast<DWORD>(attr & (faReadOnly | faHidden | faSysFile | faArchive));
  if (bits == 0) bits = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileAttributesW(wide->c_str(), bits);
}

std::vector<SearchRec> FindFiles(const std::string& pattern, int32_t attrMask) {
  std::vector<SearchRec> found;
  const std::string win = ExpandFileName(pattern);
  const size_t slash = win.rfind('\\');
  const std::string folder = win.substr(0, slash + 1);
  const std::string mask = win.substr(slash + 1);
  const auto wideFolder = win32::WidePath(folder);
  if (!wideFolder || mask.empty()) return found;
  std::wstring all = *wideFolder;
  if (all.empty() || all.back() != L'\\') all += L'\\';
  all += L'*';
  WIN32_FIND_DATAW data{};
  // Our own mask test, as on every host: the system's also matches short
  // 8.3 names, which the setup program never sees.
  std::unique_ptr<void, FindCloser> find(
      ::FindFirstFileExW(all.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
  if (find.get() == INVALID_HANDLE_VALUE) return found;
  const bool atRoot = folder.size() <= 3;
  const int32_t excluded = ~attrMask & (faHidden | faSysFile | faVolumeID | faDirectory);
  do {
    const std::wstring wideName = data.cFileName;
    if (atRoot && (wideName == L"." || wideName == L"..")) continue;
    SearchRec rec;
    const auto exact = win32::WideToAnsiExact(wideName);
    rec.name = exact ? *exact : win32::WideToAnsi(wideName);
    rec.exact = exact.has_value();
    if (!MatchesMask(rec.name, mask)) continue;
    rec.attr = static_cast<int32_t>(data.dwFileAttributes) & kKeptAttributes;
    if (rec.attr & excluded) continue;
    rec.size = (rec.attr & faDirectory)
                   ? 0
                   : static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    rec.time = win32::DosDateTimeFromFileTime(data.ftLastWriteTime);
    found.push_back(std::move(rec));
  } while (::FindNextFileW(find.get(), &data));
  std::sort(found.begin(), found.end(), [](const SearchRec& a, const SearchRec& b) {
    const bool aDot = a.name == "." || a.name == "..";
    const bool bDot = b.name == "." || b.name == "..";
    if (aDot != bDot) return aDot;
    if (aDot) return a.name < b.name;
    return AnsiUpperCase(a.name) < AnsiUpperCase(b.name);
  });
  return found;
}

std::vector<char> DriveLetters() {
  std::vector<char> letters;
  if (!Host().drives.empty()) {
    for (const auto& drive : Host().drives) letters.push_back(drive.first);
    return letters;
  }
  const DWORD present = ::GetLogicalDrives();
  for (int bit = 0; bit < 26; ++bit)
    if (present & (1u << bit)) letters.push_back(static_cast<char>('A' + bit));
  return letters;
}

int64_t DiskFree(int drive) {
  const char letter = drive == 0 ? DriveLetterOf(GetCurrentDir()) : static_cast<char>('A' + drive - 1);
  const auto root = win32::WidePath(std::string(1, letter) + ":\\");
  ULARGE_INTEGER available{};
  if (!root || !::GetDiskFreeSpaceExW(root->c_str(), &available, nullptr, nullptr)) return -1;
  return static_cast<int64_t>(available.QuadPart);
}

std::string WindowsDirectory() {
  HostEnvironment& env = Host();
  if (!env.windowsDirReady) {
    // A scratch drive C: gets the folders a real Windows folder has.
    if (!env.drives.empty())
      for (const char* sub : {"\\Temp", "\\Desktop", "\\Start Menu\\Programs"}) ForceDirectories(env.windowsDir + sub);
    env.windowsDirReady = true;
  }
  return env.windowsDir;
}

int32_t DosDateTimeFromUnix(int64_t seconds) { return win32::DosDateTimeFromFileTime(UnixToFileTime(seconds)); }

int64_t UnixFromDosDateTime(int32_t dosDateTime) {
  FILETIME time{};
  if (!win32::FileTimeFromDosDateTime(dosDateTime, time)) return -1;
  return FileTimeToUnix(time);
}

}  // namespace wux::fs

namespace wux::win32 {

std::optional<std::wstring> WidePath(const std::string& windowsPath) {
  const std::string win = fs::ExpandFileName(windowsPath);
  const auto& drives = Host().drives;
  if (drives.empty()) return AnsiToWide(win);
  const auto it = drives.find(fs::detail::DriveLetterOf(win));
  if (it == drives.end()) return std::nullopt;
  std::wstring host = Utf8ToWide(it->second);
  if (!host.empty() && host.back() == L'\\') host.pop_back();
  for (const std::string& part : fs::detail::SplitComponents(win.substr(2))) host += L"\\" + AnsiToWide(part);
  if (host.size() == 2) host += L'\\';  // a drive root
  if (win.size() > 3 && win.back() == '\\') host += L'\\';
  return host;
}

int32_t DosDateTimeFromFileTime(const FILETIME& time) {
  constexpr int32_t kEarliest = (1 << 5 | 1) << 16;  // 1980-01-01 00:00:00
  FILETIME local{};
  WORD date = 0;
  WORD clock = 0;
  if (!::FileTimeToLocalFileTime(&time, &local)) return kEarliest;
  if (!::FileTimeToDosDateTime(&local, &date, &clock)) {
    SYSTEMTIME st{};
    if (::FileTimeToSystemTime(&local, &st) && st.wYear > 2107)
      return static_cast<int32_t>(static_cast<uint32_t>((127 << 9 | 12 << 5 | 31) << 16 | (23 << 11 | 59 << 5 | 29)));
    return kEarliest;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(date) << 16 | clock);
}

bool FileTimeFromDosDateTime(int32_t dosDateTime, FILETIME& time) {
  const uint32_t v = static_cast<uint32_t>(dosDateTime);
  FILETIME local{};
  return ::DosDateTimeToFileTime(static_cast<WORD>(v >> 16), static_cast<WORD>(v & 0xFFFF), &local) &&
         ::LocalFileTimeToFileTime(&local, &time);
}

}  // namespace wux::win32
