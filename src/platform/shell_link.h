#pragma once
// Shortcut files (.lnk) in the Shell Link binary format that Windows, Wine
// and the usual .lnk tools read: a 76-byte header carrying the ShellLink
// class id, a LinkInfo block with the target as a local base path on a
// fixed drive, and the string data (relative path, working folder,
// arguments, icon location) in UTF-16. No item-id list is stored; readers
// resolve the target through the LinkInfo block.

#include <cstdint>
#include <string>
#include <vector>

namespace wux {

// Show commands stored in a link (the ShowWindow values a link may hold).
constexpr int32_t kShowNormal = 1;
constexpr int32_t kShowMaximized = 3;
constexpr int32_t kShowMinNoActive = 7;

// What a link says. Every string is ANSI text in the current code page, as
// the IShellLinkA setters take it; paths are Windows paths.
struct ShellLinkData {
  std::string TargetPath;        // "C:\Program Files\Demo\demo.exe"
  std::string WorkingDirectory;  // empty: not stored
  std::string Arguments;         // empty: not stored
  std::string Description;       // empty: not stored
  std::string IconLocation;      // empty: not stored
  int32_t IconIndex = 0;
  int32_t ShowCommand = kShowNormal;
  // File facts of the target as the shell records them; zero when unknown.
  uint32_t FileAttributes = 0;
  uint32_t FileSize = 0;
};

// The bytes of the link. A target with a drive letter ("C:\...") goes into
// the LinkInfo block; any other target (a bare name, a UNC path) is stored
// as the link's relative path only.
std::vector<uint8_t> BuildShellLink(const ShellLinkData& link);

// Fills FileAttributes and FileSize from the target when it exists.
void DescribeLinkTarget(ShellLinkData& link);

// Writes the link to a file named by a Windows path, replacing an existing
// one. Raises EFCreateError "Cannot create file %s" or EWriteError.
void SaveShellLink(const ShellLinkData& link, const std::string& fileName);

}  // namespace wux
