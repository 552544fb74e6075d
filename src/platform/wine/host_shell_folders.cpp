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

// A value usable as a shell folder: a full path on the prefix's own drive
// C:, with a reason when it is not.
std::optional<std::string> FolderValue(const RegistryValues& values, const char* name, std::string& problem) {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  const std::string path = WithoutTrailingBackslash(Utf8ToAnsi(it->second));
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return std::nullopt;
  // Only the prefix's own drive holds its shell folders: a registry that
  // names another drive (Z:, the whole host) is not followed there.
  if (path[0] != 'C' && path[0] != 'c') {
    if (problem.empty()) problem = std::string("\"") + name + "\" is " + path + ", outside drive C:";
    return std::nullopt;
  }
  if (!fs::TryHostPath(path)) return std::nullopt;
  return fs::ExpandFileName(path);
}

// The shell folders the prefix's registry names; nothing when it names none
// (or not all three). `problem` says why named ones were not taken.
std::optional<ShellFolders> WinePrefixShellFolders(const std::string& prefix, std::string& problem) {
  std::ifstream in(prefix + "/user.reg", std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto values = ReadWineRegistryKey(text, kShellFoldersKey);
  if (!values) return std::nullopt;
  const auto desktop = FolderValue(*values, "Desktop", problem);
  const auto startMenu = FolderValue(*values, "Start Menu", problem);
  const auto programs = FolderValue(*values, "Programs", problem);
  if (!desktop || !startMenu || !programs) return std::nullopt;
  ShellFolders folders;
  folders.desktop = *desktop;
  folders.startMenu = *startMenu;
  folders.programs = *programs;
  folders.fromWinePrefix = true;
  return folders;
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
  // Looked up again once a run has made the prefix's folders: a new prefix
  // then has the user's profile.
  const std::string key =
      Host().prefix + '\n' + windowsFolder + '\n' + Host().user + (fs::DirectoryExists(windowsFolder) ? "\n+" : "\n-");
  if (resolvedFor != key) {
    std::string problem;
    const auto fromPrefix = WinePrefixShellFolders(Host().prefix, problem);
    folders = fromPrefix.value_or(PlainPrefixShellFolders(windowsFolder));
    if (!fromPrefix && !problem.empty())
      folders.warning = "The prefix's registry is not followed for the shell folders: " + problem + "; " +
                        folders.desktop + " and " + folders.startMenu + " are used instead.";
    resolvedFor = key;
  }
  return folders;
}

}  // namespace wux
