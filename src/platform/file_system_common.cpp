/*
 * Works on Windows paths by their names alone, the same way on every host: it makes paths
 * absolute, splits them into names, tells whether one path lies below another, gives a drive
 * letter to host folders whose names the code page cannot carry, matches wildcard masks, creates
 * missing chains of folders and keeps the current folder. ExpandFileName is the common first step,
 * and NamesBelow, PathBelow, HostPath, ForceDirectories and SetCurrentDir all pass through it. It
 * reads the current folder from Host(), which SetCurrentDir writes. DriveLetterFor adds to the
 * host's drive map and to folderDrives, and ForceDirectories checks folderDrives when a drive root
 * is missing.
 */
#include "platform/file_system.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/host.h"
#include "platform/path_parts.h"

// The parts of the Windows-path file system that work on names alone and are
// the same on every host.

namespace wux::fs {

namespace detail {

// Empty names are dropped, so leading, trailing and doubled separators vanish: "\A\\B\" gives
// {"A", "B"}.
std::vector<std::string> SplitComponents(const std::string& rest) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : rest) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// Both expanded forms are upper-cased and end in a backslash before the prefix test, so C:\XY is
// not taken as below C:\X. The names returned keep the case of path. Example: base C:\X and path
// c:\x\a\b give {"a", "b"}; path C:\X itself gives no names, which are returned only when orSame
// is set.
std::optional<std::vector<std::string>> NamesBelow(const std::string& base, const std::string& path, bool orSame) {
  std::string root = AnsiUpperCase(ExpandFileName(base));
  if (root.back() != '\\') root += '\\';
  const std::string full = ExpandFileName(path);
  std::string upper = AnsiUpperCase(full);
  if (upper.back() != '\\') upper += '\\';
  if (upper.compare(0, root.size(), root) != 0) return std::nullopt;
  // A path equal to base is one character shorter than root, whose backslash was added, so the
  // start is capped at full's length.
  std::vector<std::string> names = SplitComponents(full.substr(std::min(full.size(), root.size())));
  if (names.empty() && !orSame) return std::nullopt;
  return names;
}

// Trailing backslashes are trimmed except at a root such as C:\, so each name is joined with
// exactly one separator; a count beyond names.size() stops at the last name.
std::string PathBelow(const std::string& base, const std::vector<std::string>& names, size_t count) {
  std::string path = ExpandFileName(base);
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  for (size_t i = 0; i < count && i < names.size(); ++i) path += (path.back() == '\\' ? "" : "\\") + names[i];
  return path;
}

namespace {

// Whether a name (in the code page) would be read as more than one name, or
// as a drive, in a Windows path.
bool SplitsAPath(const std::string& ansi) {
  for (size_t i = 0; i < ansi.size(); ++i) {
    // A trail byte of a double-byte character can have the value of a separator, so it is skipped
    // together with its lead byte.
    if (IsLeadByte(ansi[i])) {
      ++i;
      continue;
    }
    if (ansi[i] == '\\' || ansi[i] == '/' || ansi[i] == ':') return true;
  }
  return false;
}

}  // namespace

// A folder that is already mapped keeps its letter. Otherwise the first letter from Y down to D
// that neither the map nor the host uses is taken, and it is recorded in folderDrives so that
// ForceDirectories may create its root.
char DriveLetterFor(const std::string& hostFolder) {
  auto& drives = Host().drives;
  for (const auto& [letter, root] : drives)
    if (root == hostFolder) return letter;
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    if (drives.count(letter) || !HostDriveLetterFree(letter)) continue;
    drives[letter] = hostFolder;
    Host().folderDrives.insert(letter);
    return letter;
  }
  throw Utf8Error<EPathError>("No free drive letter for the folder " + hostFolder);
}

// Each host name is converted to the code page. A name that fails to convert, or that would split
// a path, moves aliased past it, and the host folder up to and including that name gets a drive of
// its own. Example: names {"a", "b:c", "d"} give aliased 2, so driveRoot/a/b:c gets a letter, say
// X, and the result is X:\d.
std::string WindowsPathBelow(char letter, const std::string& driveRoot, const std::vector<std::string>& names,
                             char separator) {
  std::vector<std::string> ansi(names.size());
  size_t aliased = 0;  // names before this one lie in a drive of their own
  for (size_t i = 0; i < names.size(); ++i) {
    try {
      ansi[i] = Utf8ToAnsiChecked(names[i]);
      if (SplitsAPath(ansi[i])) aliased = i + 1;
    } catch (const ECodePageText&) {
      aliased = i + 1;
    }
  }
  if (aliased > 0) {
    std::string folder = driveRoot;
    for (size_t i = 0; i < aliased; ++i) {
      // Host names are joined with the host separator, not a backslash, and no separator is
      // doubled after a root that already ends in one.
      if (folder.empty() || folder.back() != separator) folder += separator;
      folder += names[i];
    }
    letter = DriveLetterFor(folder);
  }
  std::string out = std::string(1, letter) + ":\\";
  for (size_t i = aliased; i < names.size(); ++i) out += (i > aliased ? "\\" : "") + ansi[i];
  return out;
}

}  // namespace detail

namespace {

using detail::DriveLetterOf;
using detail::HasDrive;
using detail::IsSeparator;
using detail::SplitComponents;

std::string Upper(const std::string& s) { return AnsiUpperCase(s); }

bool GlobMatch(const char* mask, const char* name) {
  // Iterative wildcard match with backtracking to the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    // A '?' takes any one character; a '*' in the mask is never compared as a literal.
    if (*mask == '?' || (*mask && *mask != '*' && *mask == *name)) {
      ++mask;
      ++name;
    } else if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  // Stars left in the mask after the name ends match an empty rest, so A* matches A.
  return *mask == 0;
}

}  // namespace

std::string ExpandFileName(const std::string& path) {
  const HostEnvironment& env = Host();
  // An unset current folder is taken as C:\.
  std::string current = env.currentDir.empty() ? std::string("C:\\") : env.currentDir;
  std::string drive;
  std::string rest;
  if (HasDrive(path)) {
    drive = std::string(1, DriveLetterOf(path)) + ":";
    rest = path.substr(2);
    if (rest.empty() || !IsSeparator(rest[0])) {
      // Drive-relative: against the current folder when it is on that drive.
      const std::string base = DriveLetterOf(current) == drive[0] ? current.substr(2) : std::string("\\");
      rest = base + "\\" + rest;
    }
  } else {
    drive = std::string(1, DriveLetterOf(current)) + ":";
    rest = (!path.empty() && IsSeparator(path[0])) ? path : current.substr(2) + "\\" + path;
  }
  std::vector<std::string> parts;
  for (const std::string& part : SplitComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out = drive + "\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  // A trailing separator on the input is kept, except when the result is the bare root.
  if (!parts.empty() && !path.empty() && IsSeparator(path.back())) out += '\\';
  return out;
}

std::string HostPath(const std::string& path) {
  if (auto host = TryHostPath(path)) return *host;
  // The message names the drive by the first two characters of the expanded path, such as D:.
  throw EPathError("Drive " + ExpandFileName(path).substr(0, 2) + " is not mapped: " + path);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) throw EInOutError("Unable to create directory");
  std::string win = ExpandFileName(path);
  while (win.size() > 3 && win.back() == '\\') win.pop_back();
  if (DirectoryExists(win)) return true;
  // A drive root that is not there: only a folder given a drive of its own
  // can be made.
  if (win.size() <= 3) return Host().folderDrives.count(DriveLetterOf(win)) && CreateDir(win);
  const std::string parent = win.substr(0, win.rfind('\\'));
  // A parent of two characters is a bare drive such as C:, which is passed on as its root C:\.
  if (!ForceDirectories(parent.size() == 2 ? parent + "\\" : parent)) return false;
  return CreateDir(win);
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  // Both all-names masks match at once, before any case folding.
  if (mask == "*.*" || mask == "*") return true;
  const std::string n = Upper(name);
  const std::string m = Upper(mask);
  // Example: README against READ*.* fails this glob because it has no dot, and then matches READ*
  // in the test below.
  if (GlobMatch(m.c_str(), n.c_str())) return true;
  // "NAME.*" also takes a name without any extension, as on Windows.
  if (m.size() >= 2 && m.compare(m.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos)
    return GlobMatch(m.substr(0, m.size() - 2).c_str(), n.c_str());
  return false;
}

std::string GetCurrentDir() {
  // The trailing backslash that ExpandFileName can keep is trimmed here, except at a root.
  std::string dir = Host().currentDir.empty() ? std::string("C:\\") : Host().currentDir;
  while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  return dir;
}

bool SetCurrentDir(const std::string& path) {
  if (!DirectoryExists(path)) return false;
  // The expanded form is stored, so later relative paths resolve against an absolute folder.
  Host().currentDir = ExpandFileName(path);
  return true;
}

}  // namespace wux::fs
