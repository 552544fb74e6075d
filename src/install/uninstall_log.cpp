#include "install/uninstall_log.h"

#include "install/entries.h"
#include "install/shortcuts.h"

namespace wux {
namespace {

constexpr char kFilesSection[] = "UNINS";
constexpr char kFoldersSection[] = "Folders";
constexpr char kNameSection[] = "Name";

}  // namespace

UninstallLog::UninstallLog(const std::string& installFolder)
    : ini_(installFolder + "\\" + kUninstallFileName) {
  ini_.EraseSection(kFilesSection);
  ini_.EraseSection(kFoldersSection);
  Add(kFilesSection, installFolder + "\\*.*");
}

void UninstallLog::LogFile(const std::string& rowMacro, const std::string& folder, const std::string& fileName) {
  const std::string path = folder + "\\" + fileName;
  if (IsSubMacro(rowMacro)) Add(kFilesSection, path);
  if (IsAltMacro(rowMacro)) Add(kFilesSection, path);
}

void UninstallLog::LogShortcut(const std::string& windowsFolder, const std::string& programFolder,
                               const std::string& shortcutName, const TShortcuts& shortcuts) {
  const std::string& w = windowsFolder;
  const std::string& f = programFolder;
  const std::string& n = shortcutName;
  ini_.WriteString(kNameSection, "Name", f);
  if (shortcuts.FolderDesktop) {
    Add(kFoldersSection, w + "\\Desktop\\" + f);
    Add(kFilesSection, w + "\\Desktop\\" + f + "\\" + n + ".*");
  }
  if (shortcuts.Desktop) Add(kFilesSection, w + "\\Desktop\\" + n + ".*");
  if (shortcuts.StartMenu) Add(kFilesSection, w + "\\Start Menu\\" + n + ".*");
  if (shortcuts.FolderStartMenu) {
    Add(kFoldersSection, w + "\\Start Menu\\" + f);
    Add(kFilesSection, w + "\\Start Menu\\" + f + "\\" + n + ".*");
  }
  Add(kFoldersSection, w + "\\Start Menu\\Programs\\" + f);
  Add(kFilesSection, w + "\\Start Menu\\Programs\\" + f + "\\" + n + ".*");
}

}  // namespace wux
