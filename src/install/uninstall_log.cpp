/*
 * Records in uninstall.cfg what an install creates, for a later uninstall. The constructor resets
 * the file lists, then LogFile and LogShortcut add each path as a key with an empty value through
 * Add.
 */
#include "install/uninstall_log.h"

#include "install/entries.h"
#include "install/shortcuts.h"
#include "platform/shell_folders.h"

namespace wux {
namespace {

constexpr char kFilesSection[] = "UNINS";
constexpr char kFoldersSection[] = "Folders";
constexpr char kNameSection[] = "Name";

}  // namespace

UninstallLog::UninstallLog(const std::string& installFolder) : ini_(installFolder + "\\" + kUninstallFileName) {
  // Cleared first so entries from an earlier install into the same folder do not stay; the Name
  // section is left for LogShortcut to overwrite.
  ini_.EraseSection(kFilesSection);
  ini_.EraseSection(kFoldersSection);
  // One wildcard key stands for the install folder's own files, e.g. C:\Apps\Demo\*.*.
  Add(kFilesSection, installFolder + "\\*.*");
}

void UninstallLog::LogFile(const std::string& rowMacro, const std::string& folder, const std::string& fileName) {
  const std::string path = folder + "\\" + fileName;
  if (IsSubMacro(rowMacro)) Add(kFilesSection, path);
  if (IsAltMacro(rowMacro)) Add(kFilesSection, path);
}

void UninstallLog::LogShortcut(const ShellFolders& places, const std::string& programFolder,
                               const std::string& shortcutName, const TShortcuts& shortcuts) {
  const std::string& f = programFolder;
  const std::string& n = shortcutName;
  // Written on every call, so the last shortcut's program folder is the one kept.
  ini_.WriteString(kNameSection, "Name", f);
  if (shortcuts.FolderDesktop) {
    Add(kFoldersSection, places.desktop + "\\" + f);
    Add(kFilesSection, places.desktop + "\\" + f + "\\" + n + ".*");
  }
  if (shortcuts.Desktop) Add(kFilesSection, places.desktop + "\\" + n + ".*");
  if (shortcuts.StartMenu) Add(kFilesSection, places.startMenu + "\\" + n + ".*");
  if (shortcuts.FolderStartMenu) {
    Add(kFoldersSection, places.startMenu + "\\" + f);
    Add(kFilesSection, places.startMenu + "\\" + f + "\\" + n + ".*");
  }
  // The Programs folder entries are recorded whichever of the four shortcut choices are set.
  Add(kFoldersSection, places.programs + "\\" + f);
  Add(kFilesSection, places.programs + "\\" + f + "\\" + n + ".*");
}

}  // namespace wux
