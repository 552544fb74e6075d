/*
 * Keeps the menu mode and the setup program's host path in one shared settings object, and decides
 * from that mode whether menu entries are wanted.
 */
#include "platform/desktop_menu.h"

#include "platform/shell_folders.h"

namespace wux {
namespace {

struct MenuSettings {
  MenuMode mode = MenuMode::Automatic;
  std::string setupProgram;
};

MenuSettings& Settings() {
  static MenuSettings settings;
  return settings;
}

}  // namespace

void SetMenuMode(MenuMode mode) { Settings().mode = mode; }
MenuMode CurrentMenuMode() { return Settings().mode; }

bool MenuEntriesWanted() {
  switch (Settings().mode) {
    case MenuMode::Always: return true;
    case MenuMode::Never: return false;
    case MenuMode::Automatic: break;
  }
  // Automatic: entries only when the host's shell folders come from a Wine prefix.
  return HostShellFolders().fromWinePrefix;
}

void SetSetupProgram(const std::string& hostPath) { Settings().setupProgram = hostPath; }
const std::string& SetupProgram() { return Settings().setupProgram; }

}  // namespace wux
