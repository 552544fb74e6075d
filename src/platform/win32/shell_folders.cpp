/*
 * Gives the desktop, Start Menu and Programs folders. They are worked out once for each Windows
 * folder and cached in statics: the classic layout first, then, on a host without a prefix, the
 * folders the shell reports.
 */
#include "platform/shell_folders.h"

#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/win32/wide.h"

#include <shlobj.h>

namespace wux {
namespace {

std::string ShellFolder(int csidl, const std::string& fallback) {
  wchar_t buffer[MAX_PATH] = {};
  // Falls back when the shell fails or gives an empty path. Trailing backslashes are cut, except
  // the one of a drive root such as C:\.
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)) || !buffer[0]) return fallback;
  std::string path = win32::WideToAnsi(buffer);
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

const ShellFolders& HostShellFolders() {
  static std::string resolvedFor;
  static ShellFolders folders;
  const std::string windowsFolder = fs::WindowsDirectory();
  if (resolvedFor != windowsFolder) {
    folders = ClassicShellFolders(windowsFolder);
    // A host with a scratch drive C: (tests) has no shell of its own.
    if (Host().prefix.empty()) {
      folders.desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY, folders.desktop);
      folders.startMenu = ShellFolder(CSIDL_STARTMENU, folders.startMenu);
      folders.programs = ShellFolder(CSIDL_PROGRAMS, folders.programs);
    }
    resolvedFor = windowsFolder;
  }
  return folders;
}

}  // namespace wux
