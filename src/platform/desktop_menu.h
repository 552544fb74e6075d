#pragma once
// The host's application menu: an entry for each shortcut the install puts
// in the Start Menu, so that a desktop user finds the program in the menu
// of the Linux desktop. Entries are freedesktop .desktop files under
// $XDG_DATA_HOME/applications/wine/ at the place Wine's own menu builder
// uses (the shortcut's path below the Start Menu folder), with icons
// converted from the shortcut's icon file under $XDG_DATA_HOME/icons/hicolor/
// and a menu file under $XDG_CONFIG_HOME/menus/applications-merged/ that
// puts the entry into the menu's Wine folder.
//
// A host without such a menu (a Windows build) writes nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wux {

enum class MenuMode {
  Automatic,  // entries for a Wine prefix only
  Always,     // entries for any prefix (--menu)
  Never,      // no entries (--no-menu)
};
void SetMenuMode(MenuMode mode);
MenuMode CurrentMenuMode();
// Whether shortcuts in the Start Menu get menu entries on this host now.
bool MenuEntriesWanted();

// Turns an icon file into PNG images. The conversion needs an image
// library, which the engine does not link: a front end that has one puts
// its converter in place; without one, entries have no icon.
class IconConverter {
public:
  virtual ~IconConverter() = default;
  // Writes each square image of the icon file (a host path) to
  // pngPathFor(size) and returns the sizes written; empty on failure.
  virtual std::vector<int> WritePngs(const std::string& hostIconFile,
                                     const std::function<std::string(int size)>& pngPathFor) = 0;
};
void SetIconConverter(std::unique_ptr<IconConverter> converter);

// One menu entry. Either Target (a Windows path started through the
// prefix's Wine) or Command (a host program and its arguments) is set.
struct MenuEntry {
  std::string LinkFile;              // Windows path of the shortcut in the Start Menu
  std::string Name;                  // shown in the menu (ANSI)
  std::string Target;                // Windows path of the program or document
  std::string WorkFolder;            // Windows path; empty: none
  std::string IconFile;              // Windows path of the icon file; empty: none
  std::vector<std::string> Command;  // host argv, instead of Target
};

// Writes the entry (and its icons) when the shortcut lies in the Start
// Menu; returns the host files written, none when nothing was written.
// Failures leave no half-written entry and are not raised: the menu is a
// convenience on top of the shortcut itself.
std::vector<std::string> WriteMenuEntry(const MenuEntry& entry);

// The host files of the entry that belongs to a shortcut file (its icons,
// the .desktop file and the menu file), those that exist.
std::vector<std::string> MenuFilesOf(const std::string& linkFile);
// The same for an entry that runs a command, but only when the entry found
// there runs entry.Command (the program itself may have moved since, its
// arguments must be the same): an entry of that name that another install
// wrote is none of this one's.
std::vector<std::string> MenuFilesOfCommand(const MenuEntry& entry);
// Removes one such file; false when it could not be removed.
bool RemoveMenuFile(const std::string& hostPath);

// The setup program that an "Uninstall" menu entry starts (a host path);
// empty when none is known, and then no such entry is written.
void SetSetupProgram(const std::string& hostPath);
const std::string& SetupProgram();

}  // namespace wux
