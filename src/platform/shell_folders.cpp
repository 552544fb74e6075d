#include "platform/shell_folders.h"

#include "platform/file_system.h"

namespace wux {

ShellFolders ClassicShellFolders(const std::string& windowsFolder) {
  return {windowsFolder + "\\Desktop", windowsFolder + "\\Start Menu", windowsFolder + "\\Start Menu\\Programs"};
}

const ShellFolders& HostShellFolders() {
  // The Windows folder may change between hosts (tests), so the lookup is
  // repeated whenever it does.
  static std::string resolvedFor;
  static ShellFolders folders;
  const std::string windowsFolder = fs::WindowsDirectory();
  if (resolvedFor != windowsFolder) {
    folders = ClassicShellFolders(windowsFolder);
    resolvedFor = windowsFolder;
  }
  return folders;
}

}  // namespace wux
