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

}  // namespace wux::fs::detail
