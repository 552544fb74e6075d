#include "platform/shell_folders.h"

namespace wux {

ShellFolders ClassicShellFolders(const std::string& windowsFolder) {
  return {windowsFolder + "\\Desktop", windowsFolder + "\\Start Menu", windowsFolder + "\\Start Menu\\Programs"};
}

ShellFolders UserProfileShellFolders(const std::string& user) {
  const std::string profile = "C:\\users\\" + user;
  const std::string startMenu = profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
  return {profile + "\\Desktop", startMenu, startMenu + "\\Programs"};
}

}  // namespace wux
