#pragma once
// Small pieces of Windows path handling shared by the file-system
// implementations of every host.

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace wux::fs::detail {

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

inline bool HasDrive(const std::string& p) {
  return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

inline char DriveLetterOf(const std::string& winPath) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(winPath[0])));
}

// The non-empty names between separators of either kind.
std::vector<std::string> SplitComponents(const std::string& rest);

// The names of the Windows path `path` below the folder `base` (both taken
// absolute, compared without regard to case); nothing when it does not lie
// below `base` (or, with `orSame`, at it).
std::optional<std::vector<std::string>> NamesBelow(const std::string& base, const std::string& path, bool orSame);
// The Windows path of the first `count` of those names below `base`.
std::string PathBelow(const std::string& base, const std::vector<std::string>& names, size_t count);
// The Windows path of a host path on drive `letter`, whose host folder is
// `driveRoot`, given by the names below it (UTF-8). Names the code page
// cannot hold, or that hold a separator or a colon, cannot be part of a
// Windows path: the host folder down to the last of them becomes a drive of
// its own, on the first free letter from Y: down, and the path lies below
// that drive. `separator` joins host names ('/' or '\').
std::string WindowsPathBelow(char letter, const std::string& driveRoot, const std::vector<std::string>& names,
                             char separator);
// The drive letter whose host folder is `hostFolder`, made for it when there
// is none; raises EPathError when every letter is taken.
char DriveLetterFor(const std::string& hostFolder);
// Whether the host itself has no drive of that letter (hosts with real
// drive letters); the drive map is looked at by the caller.
bool HostDriveLetterFree(char letter);

// An entry of a host folder: its name and host path (UTF-8), and whether it
// is a folder that is no link (on Windows no reparse point).
struct HostEntry {
  std::string name;
  std::string path;
  bool realFolder = false;
};
// The entries of the host folder `hostFolder` (UTF-8), without "." and
// "..", sorted by name; empty when it cannot be listed. Any length of path.
std::vector<HostEntry> HostFolderEntries(const std::string& hostFolder);

}  // namespace wux::fs::detail
