/*
 * Builds the two fixed layouts of shell folders as Windows paths and, for a run that installs,
 * makes the host's folders exist. PrepareHostFolders readies the prefix first and only then looks
 * up the shell folders and creates what is missing.
 */
#include "platform/shell_folders.h"

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace wux {

ShellFolders ClassicShellFolders(const std::string& windowsFolder) {
  ShellFolders folders;
  folders.desktop = windowsFolder + "\\Desktop";
  folders.startMenu = windowsFolder + "\\Start Menu";
  // Programs is always derived from startMenu: "C:\windows" gives "C:\windows\Start
  // Menu\Programs".
  folders.programs = folders.startMenu + "\\Programs";
  return folders;
}

ShellFolders UserProfileShellFolders(const std::string& user) {
  const std::string profile = "C:\\users\\" + user;
  ShellFolders folders;
  folders.desktop = profile + "\\Desktop";
  folders.startMenu = profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
  folders.programs = folders.startMenu + "\\Programs";
  return folders;
}

void PrepareHostFolders() {
  PreparePrefix();
  const ShellFolders& folders = HostShellFolders();
  const std::string temp = fs::WindowsDirectory() + "\\Temp";
  for (const std::string* folder : {&temp, &folders.desktop, &folders.startMenu, &folders.programs}) {
    // Each folder is tried on its own, so one that cannot be made does not stop the others.
    try {
      if (!fs::DirectoryExists(*folder)) fs::ForceDirectories(*folder);
    } catch (const Exception&) {
      // A place that cannot be made fails later, where it is written to.
    }
  }
}

}  // namespace wux
