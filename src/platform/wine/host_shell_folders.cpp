// The shell folders of a POSIX host: those a Wine prefix's registry names,
// else the user's profile folders of a prefix laid out as Wine lays out its
// own, else the classic layout under the Windows folder.

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/shell_folders.h"
#include "platform/wine/wine_registry.h"

namespace wux {
namespace {

constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

// A value usable as a shell folder: a full path on a drive of the host.
std::optional<std::string> FolderValue(const RegistryValues& values, const char* name) {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  const std::string path = WithoutTrailingBackslash(Utf8ToAnsi(it->second));
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\' || !fs::TryHostPath(path)) return std::nullopt;
  return path;
}

std::optional<ShellFolders> WinePrefixShellFolders(const std::string& prefix) {
  std::ifstream in(prefix + "/user.reg", std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto values = ReadWineRegistryKey(text, kShellFoldersKey);
  if (!values) return std::nullopt;
  const auto desktop = FolderValue(*values, "Desktop");
  const auto startMenu = FolderValue(*values, "Start Menu");
  const auto programs = FolderValue(*values, "Programs");
  if (!desktop || !startMenu || !programs) return std::nullopt;
  return ShellFolders{*desktop, *startMenu, *programs, true};
}

// A prefix without a registry: the profile folders when the prefix has the
// user's Start Menu, else the folders of the Windows folder.
ShellFolders PlainPrefixShellFolders(const std::string& windowsFolder) {
  const ShellFolders profile = UserProfileShellFolders(Host().user);
  if (!Host().user.empty() && fs::DirectoryExists(profile.startMenu)) return profile;
  return ClassicShellFolders(windowsFolder);
}

}  // namespace

const ShellFolders& HostShellFolders() {
  static std::string resolvedFor;
  static ShellFolders folders;
  const std::string windowsFolder = fs::WindowsDirectory();
  const std::string key = Host().prefix + '\n' + windowsFolder + '\n' + Host().user;
  if (resolvedFor != key) {
    folders = WinePrefixShellFolders(Host().prefix).value_or(PlainPrefixShellFolders(windowsFolder));
    for (const std::string* folder : {&folders.desktop, &folders.startMenu, &folders.programs})
      if (!fs::DirectoryExists(*folder)) fs::ForceDirectories(*folder);
    resolvedFor = key;
  }
  return folders;
}

}  // namespace wux
