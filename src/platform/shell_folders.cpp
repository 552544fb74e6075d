#include "platform/shell_folders.h"

namespace wux {

ShellFolders ClassicShellFolders(const std::string& windowsFolder) {
  return {windowsFolder + "\\Desktop", windowsFolder + "\\Start Menu", windowsFolder + "\\Start Menu\\Programs"};
}

}  // namespace wux
