#pragma once
// uninstall.cfg in the install folder: what an uninstaller has to remove.
// Section "UNINS" holds files and wildcard patterns, "Folders" the folders
// made for shortcuts, "Name" the program folder name; every value is empty
// but that of "Name". Written through the private-profile writer, so a
// refused write raises EIniFileException "Unable to write to " + path.

#include <string>

#include "platform/ini_file.h"

namespace wux {

class TShortcuts;
struct ShellFolders;

inline constexpr char kUninstallFileName[] = "uninstall.cfg";

class UninstallLog {
public:
  // Opens installFolder\uninstall.cfg: empties "UNINS" and "Folders" (other
  // sections of an earlier log stay) and records installFolder\*.*.
  explicit UninstallLog(const std::string& installFolder);
  const std::string& FileName() const { return ini_.FileName(); }

  // A file copied into a folder of the folder table: recorded once for a
  // "<SUB" macro and once more for an "<ALT" macro.
  void LogFile(const std::string& rowMacro, const std::string& folder, const std::string& fileName);

  // The entries of one shortcut, from the component's choices (the shell
  // folders the shortcuts go into, F the program folder name, N the
  // shortcut name).
  void LogShortcut(const ShellFolders& places, const std::string& programFolder, const std::string& shortcutName,
                   const TShortcuts& shortcuts);

private:
  void Add(const std::string& section, const std::string& key) { ini_.WriteString(section, key, ""); }
  IniFile ini_;
};

}  // namespace wux
