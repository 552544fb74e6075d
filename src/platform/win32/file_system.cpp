#include "platform/file_system.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_tree.h"
#include "platform/host.h"
#include "platform/path_parts.h"
#include "platform/win32/wide.h"

#include <winternl.h>

namespace wux::fs {
namespace {

using detail::DriveLetterOf;
using detail::NamesBelow;
using detail::SplitComponents;

constexpr int32_t kKeptAttributes = faReadOnly | faHidden | faSysFile | faDirectory | faArchive;
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;  // 1970-01-01 in 100 ns since 1601

struct FindCloser {
  void operator()(HANDLE h) const {
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
  }
};

// Calls visit(data) for every entry the search `pattern` (a wide path
// ending in a mask) finds, "." and ".." among them.
template <class Visit>
void ForEachFound(const std::wstring& pattern, Visit visit) {
  WIN32_FIND_DATAW data{};
  const std::unique_ptr<void, FindCloser> find(
      ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
  if (find.get() == INVALID_HANDLE_VALUE) return;
  do visit(data);
  while (::FindNextFileW(find.get(), &data));
}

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

// An entry of a folder, opened without following a reparse point at its own
// name and without FILE_SHARE_DELETE: while the handle is held, the entry
// cannot be renamed, removed or swapped for a link.
win32::Handle OpenEntry(const std::wstring& path, bool followLinks = false) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return win32::Handle(::CreateFileW(win32::LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr));
}

// The path the system reaches through a handle, every link and junction on
// the way resolved, as "\\?\C:\..."; empty when it cannot tell. Wine's
// GetFinalPathNameByHandleW fails on paths past MAX_PATH; the handle's
// object name, which it is made from there, is the same path in the
// "\??\" form.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
  if (n >= path.size()) {
    path.resize(n);
    n = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
  }
  if (n > 0 && n < path.size()) {
    path.resize(n);
    return path;
  }
  std::vector<char> name(sizeof(UNICODE_STRING) + 65536);
  ULONG length = 0;
  if (::NtQueryObject(handle, ObjectNameInformation, name.data(), static_cast<ULONG>(name.size()), &length) != 0)
    return {};
  const UNICODE_STRING text = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(name.data())->Name;
  path.assign(text.Buffer, text.Length / sizeof(wchar_t));
  if (path.rfind(L"\\??\\", 0) != 0) return {};
  path[1] = L'\\';
  return path;
}

// Whether the entry open as `handle` is `name` in the folder whose final
// path is `parentFinal`, and not somewhere a link leads: Wine reports the
// Unix symbolic links it follows as no reparse point, so the final paths
// are compared as well.
bool LiesWhereNamed(HANDLE handle, const std::wstring& parentFinal, const std::wstring& name) {
  const std::wstring final = FinalPath(handle);
  if (final.empty() || parentFinal.empty()) return false;
  std::wstring expected = parentFinal;
  if (expected.back() != L'\\') expected += L'\\';
  expected += name;
  return ::CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

enum class WalkStop { None, Missing, Link, Failed };

// An entry below an open folder, judged without following it.
struct Entry {
  win32::Handle handle;
  WalkStop stop = WalkStop::None;
  DWORD attributes = 0;
  bool link = false;  // a reparse point, or reached somewhere else than its name says
};

Entry LookAt(const std::wstring& path, const std::wstring& parentFinal, const std::wstring& name) {
  Entry e;
  e.handle = OpenEntry(path);
  if (!e.handle.Valid()) {
    const DWORD error = ::GetLastError();
    e.stop = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? WalkStop::Missing : WalkStop::Failed;
    return e;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(e.handle.Get(), &info)) {
    e.stop = WalkStop::Failed;
    return e;
  }
  e.attributes = info.dwFileAttributes;
  e.link = (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !LiesWhereNamed(e.handle.Get(), parentFinal, name);
  return e;
}

// Walks from `start` (trusted, links and all) through names[0..count),
// holding each folder open while the walk lasts.
struct WideDescent {
  std::wstring path;
  std::wstring final;  // the final path of the deepest folder reached
  WalkStop stop = WalkStop::None;
  size_t reached = 0;
  std::vector<win32::Handle> held;
};

WideDescent DescendWide(std::wstring start, const std::vector<std::wstring>& names, size_t count) {
  WideDescent d;
  d.path = std::move(start);
  while (d.path.size() > 3 && d.path.back() == L'\\') d.path.pop_back();
  win32::Handle base = OpenEntry(d.path, true);
  if (!base.Valid()) {
    d.stop = WalkStop::Missing;
    return d;
  }
  d.final = FinalPath(base.Get());
  d.held.push_back(std::move(base));
  for (; d.reached < count; ++d.reached) {
    const std::wstring& name = names[d.reached];
    d.path += (d.path.back() == L'\\' ? L"" : L"\\") + name;
    Entry e = LookAt(d.path, d.final, name);
    d.stop = e.stop != WalkStop::None                               ? e.stop
             : e.link || !(e.attributes & FILE_ATTRIBUTE_DIRECTORY) ? WalkStop::Link
                                                                    : WalkStop::None;
    if (d.stop != WalkStop::None) return d;
    d.final = FinalPath(e.handle.Get());
    d.held.push_back(std::move(e.handle));
  }
  return d;
}

Removal RemoveWide(std::wstring start, const std::vector<std::wstring>& names, bool folder) {
  WideDescent d = DescendWide(std::move(start), names, names.size() - 1);
  if (d.stop == WalkStop::Missing) return Removal::Missing;
  if (d.stop == WalkStop::Link) return Removal::PassesLink;
  if (d.stop == WalkStop::Failed) return Removal::Failed;
  const std::wstring target = d.path + (d.path.back() == L'\\' ? L"" : L"\\") + names.back();
  Entry e = LookAt(target, d.final, names.back());
  if (e.stop == WalkStop::Missing) return Removal::Missing;
  if (e.stop == WalkStop::Failed) return Removal::Failed;
  e.handle.Reset();  // the removal needs the entry without our handle on it
  const bool isFolder = e.attributes & FILE_ATTRIBUTE_DIRECTORY;
  if (folder) {
    if (e.link) return Removal::Link;
    if (!isFolder) return Removal::WrongKind;
    if (::RemoveDirectoryW(win32::LongPathForm(target).c_str())) return Removal::Removed;
    return ::GetLastError() == ERROR_DIR_NOT_EMPTY ? Removal::NotEmpty : Removal::Failed;
  }
  if (isFolder) return Removal::WrongKind;
  // A file that is a link stays: Wine deletes the target of a host link
  // named to DeleteFileW, not the link.
  if (e.link) return Removal::Link;
  // Checked here too: Wine run as root would delete a read-only file.
  if (e.attributes & FILE_ATTRIBUTE_READONLY) return Removal::ReadOnly;
  return ::DeleteFileW(win32::LongPathForm(target).c_str()) ? Removal::Removed : Removal::Failed;
}

std::vector<std::wstring> WideNames(const std::vector<std::string>& ansiNames) {
  std::vector<std::wstring> names;
  names.reserve(ansiNames.size());
  for (const std::string& name : ansiNames) names.push_back(win32::AnsiToWide(name));
  return names;
}

std::optional<std::vector<std::wstring>> HostNamesBelow(const std::string& hostBase, const std::string& hostPath) {
  std::string root = hostBase;
  if (root.empty() || (root.back() != '\\' && root.back() != '/')) root += '\\';
  if (hostPath.size() <= root.size() || !AnsiSameText(hostPath.substr(0, root.size()), root)) return std::nullopt;
  std::vector<std::wstring> names;
  for (const std::string& name : SplitComponents(hostPath.substr(root.size()))) {
    if (name == "." || name == "..") return std::nullopt;
    names.push_back(win32::Utf8ToWide(name));
  }
  if (names.empty()) return std::nullopt;
  return names;
}

// A path without its "\\?\" prefix: the form host paths take everywhere
// else, the one people read and the rest of the code splits into a drive
// and folders.
std::wstring WithoutLongPathPrefix(std::wstring path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace

Removal DeleteFileBelow(const std::string& base, const std::string& path) {
  const auto names = NamesBelow(base, path, false);
  const auto wideBase = win32::WidePath(base);
  if (!names || !wideBase) return Removal::PassesLink;
  return RemoveWide(*wideBase, WideNames(*names), false);
}

Removal RemoveDirBelow(const std::string& base, const std::string& folder) {
  const auto names = NamesBelow(base, folder, true);
  const auto wideBase = win32::WidePath(base);
  if (!names || !wideBase) return Removal::PassesLink;
  if (names->empty()) {
    // The trusted folder itself, from its parent.
    std::wstring path = *wideBase;
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    const size_t slash = path.rfind(L'\\');
    if (path.size() <= 3 || slash == std::wstring::npos) return Removal::Failed;
    return RemoveWide(path.substr(0, slash), {path.substr(slash + 1)}, true);
  }
  return RemoveWide(*wideBase, WideNames(*names), true);
}

Removal DeleteHostFileBelow(const std::string& hostBase, const std::string& hostPath) {
  const auto names = HostNamesBelow(hostBase, hostPath);
  if (!names) return Removal::PassesLink;
  return RemoveWide(win32::Utf8ToWide(hostBase), *names, false);
}

Removal RemoveHostDirBelow(const std::string& hostBase, const std::string& hostFolder) {
  const auto names = HostNamesBelow(hostBase, hostFolder);
  if (!names) return Removal::PassesLink;
  return RemoveWide(win32::Utf8ToWide(hostBase), *names, true);
}

FolderWalk WalkFolders(const std::string& base, const std::string& folder) {
  FolderWalk walk;
  const auto names = NamesBelow(base, folder, true);
  const auto wideBase = win32::WidePath(base);
  if (!names || !wideBase) return walk;
  const WideDescent d = DescendWide(*wideBase, WideNames(*names), names->size());
  walk.realFolders = d.reached;
  if (d.stop != WalkStop::Link) return walk;
  walk.link = detail::PathBelow(base, *names, d.reached + 1);
  return walk;
}

bool IsLink(const std::string& path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return false;
  std::wstring entry = *wide;
  while (entry.size() > 3 && entry.back() == L'\\') entry.pop_back();
  const size_t slash = entry.rfind(L'\\');
  if (entry.size() <= 3 || slash == std::wstring::npos) return false;
  std::wstring parent = entry.substr(0, slash);
  if (parent.size() == 2) parent += L'\\';  // a drive root
  const win32::Handle folder = OpenEntry(parent, true);
  if (!folder.Valid()) return false;
  const Entry e = LookAt(entry, FinalPath(folder.Get()), entry.substr(slash + 1));
  return e.stop == WalkStop::None && e.link;
}

std::string SystemPathForm(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    if (name != "." && name != "..")
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    out += name;
    if (end < path.size()) out += '\\';
    start = end + 1;
  }
  return out;
}

std::optional<std::string> TryHostPath(const std::string& path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return std::nullopt;
  return win32::WideToUtf8(WithoutLongPathPrefix(*wide));
}

namespace {

// A host of tests maps its drives to folders; the real host has the
// system's drives, and the drive map only adds letters for folders whose
// names the code page cannot hold.
bool RealDrives() { return Host().prefix.empty(); }

// The full form of a host path, without a "\\?\" prefix.
std::wstring FullWidePath(const std::string& hostPath) {
  const std::wstring wide = win32::Utf8ToWide(hostPath.empty() ? std::string(".") : hostPath);
  std::wstring full(::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD n =
      full.empty() ? 0 : ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  full.resize(n < full.size() ? n : 0);
  if (full.empty()) full = wide;
  return WithoutLongPathPrefix(full);
}

bool HasDriveLetter(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

}  // namespace

namespace detail {

std::vector<HostEntry> HostFolderEntries(const std::string& hostFolder) {
  std::vector<std::pair<std::wstring, bool>> found;
  std::wstring folder = FullWidePath(hostFolder);
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  ForEachFound(win32::LongPathForm(folder + L'*'), [&](const WIN32_FIND_DATAW& data) {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") return;
    const DWORD attr = data.dwFileAttributes;
    found.emplace_back(name, (attr & FILE_ATTRIBUTE_DIRECTORY) && !(attr & FILE_ATTRIBUTE_REPARSE_POINT));
  });
  std::sort(found.begin(), found.end());
  std::vector<HostEntry> entries;
  entries.reserve(found.size());
  for (const auto& [name, realFolder] : found)
    entries.push_back({win32::WideToUtf8(name), win32::WideToUtf8(folder + name), realFolder});
  return entries;
}

bool HostDriveLetterFree(char letter) { return !RealDrives() || !(::GetLogicalDrives() & (1u << (letter - 'A'))); }
}  // namespace detail

std::string WindowsPathOf(const std::string& hostPath) {
  const std::wstring full = FullWidePath(hostPath);
  const std::string utf8 = win32::WideToUtf8(full);
  // The drive of the map whose folder holds the path (test hosts, and
  // folders that have a letter of their own).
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
  if (bestLetter)
    return detail::WindowsPathBelow(bestLetter, Host().drives.at(bestLetter), SplitComponents(utf8.substr(bestLength)),
                                    '\\');
  if (!RealDrives()) return win32::WideToAnsi(full);
  if (HasDriveLetter(full))
    return detail::WindowsPathBelow(static_cast<char>(std::toupper(static_cast<unsigned char>(utf8[0]))),
                                    utf8.substr(0, 3), SplitComponents(utf8.substr(3)), '\\');
  // A network path (\\server\share\...): the share gets a letter, as a
  // mapped network drive would.
  const std::vector<std::string> parts = SplitComponents(utf8);
  if (parts.size() < 2) throw Utf8Error<EPathError>("Not a path Setup can use: " + hostPath);
  const std::string share = "\\\\" + parts[0] + "\\" + parts[1];
  return detail::WindowsPathBelow(detail::DriveLetterFor(share), share,
                                  std::vector<std::string>(parts.begin() + 2, parts.end()), '\\');
}

std::string DriveProblem(const std::string& path) {
  const char letter = DriveLetterOf(ExpandFileName(path));
  const std::string drive = std::string(1, letter) + ":";
  if (Host().drives.count(letter)) return {};
  if (!RealDrives()) return "drive " + drive + " is not mapped in this test host";
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  return ::GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR ? "there is no drive " + drive + " on this computer"
                                                    : std::string();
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

int DeleteFilesIn(const std::string& folder) {
  const auto wide = win32::WidePath(folder);
  if (!wide) return 0;
  std::wstring prefix = *wide;
  if (prefix.empty() || prefix.back() != L'\\') prefix += L'\\';
  int deleted = 0;
  ForEachFound(win32::LongPathForm(prefix + L'*'), [&](const WIN32_FIND_DATAW& data) {
    // Checked here too: Wine run as root would delete a read-only file.
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return;
    if (::DeleteFileW(win32::LongPathForm(prefix + data.cFileName).c_str())) ++deleted;
  });
  return deleted;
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
  const bool atRoot = folder.size() <= 3;
  const int32_t excluded = ~attrMask & (faHidden | faSysFile | faVolumeID | faDirectory);
  // Our own mask test, as on every host: the system's also matches short
  // 8.3 names, which the setup program never sees.
  ForEachFound(all, [&](const WIN32_FIND_DATAW& data) {
    const std::wstring wideName = data.cFileName;
    if (atRoot && (wideName == L"." || wideName == L"..")) return;
    SearchRec rec;
    const auto exact = win32::WideToAnsiExact(wideName);
    rec.name = exact ? *exact : win32::WideToAnsi(wideName);
    rec.exact = exact.has_value();
    if (!MatchesMask(rec.name, mask)) return;
    rec.attr = static_cast<int32_t>(data.dwFileAttributes) & kKeptAttributes;
    if (rec.attr & excluded) return;
    rec.size = (rec.attr & faDirectory)
                   ? 0
                   : static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    rec.time = win32::DosDateTimeFromFileTime(data.ftLastWriteTime);
    found.push_back(std::move(rec));
  });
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
  const DWORD present = RealDrives() ? ::GetLogicalDrives() : 0;
  for (int bit = 0; bit < 26; ++bit) {
    const char letter = static_cast<char>('A' + bit);
    if ((present & (1u << bit)) || Host().drives.count(letter)) letters.push_back(letter);
  }
  return letters;
}

int64_t DiskFree(int drive) {
  const char letter = drive == 0 ? DriveLetterOf(GetCurrentDir()) : static_cast<char>('A' + drive - 1);
  const auto root = win32::WidePath(std::string(1, letter) + ":\\");
  ULARGE_INTEGER available{};
  if (!root || !::GetDiskFreeSpaceExW(root->c_str(), &available, nullptr, nullptr)) return -1;
  return static_cast<int64_t>(available.QuadPart);
}

std::string WindowsDirectory() { return Host().windowsDir; }

int32_t DosDateTimeFromUnix(int64_t seconds) { return win32::DosDateTimeFromFileTime(UnixToFileTime(seconds)); }

int64_t UnixFromDosDateTime(int32_t dosDateTime) {
  FILETIME time{};
  if (!win32::FileTimeFromDosDateTime(dosDateTime, time)) return -1;
  return FileTimeToUnix(time);
}

}  // namespace wux::fs

namespace wux::win32 {

// Paths this long reach past the classic limit (MAX_PATH less the room a
// folder needs for an 8.3 name): they go to the system in the "\\?\" form,
// which takes a path as it stands, up to 32767 characters.
std::wstring LongPathForm(std::wstring path) {
  constexpr size_t kLongPath = MAX_PATH - 12;
  if (path.size() < kLongPath || path.rfind(L"\\\\?\\", 0) == 0) return path;
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

std::optional<std::wstring> WidePath(const std::string& windowsPath) {
  const std::string win = fs::ExpandFileName(windowsPath);
  const auto& drives = Host().drives;
  const auto it = drives.find(fs::detail::DriveLetterOf(win));
  if (it == drives.end()) {
    if (!Host().prefix.empty()) return std::nullopt;  // a test host knows only its own drives
    return LongPathForm(AnsiToWide(win));
  }
  std::wstring host = Utf8ToWide(it->second);
  if (!host.empty() && host.back() == L'\\') host.pop_back();
  for (const std::string& part : fs::detail::SplitComponents(win.substr(2))) host += L"\\" + AnsiToWide(part);
  if (host.size() == 2) host += L'\\';  // a drive root
  if (win.size() > 3 && win.back() == '\\') host += L'\\';
  return LongPathForm(host);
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
