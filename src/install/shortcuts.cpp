/*
 * Builds Windows shortcut (.lnk) files for one program in the shell folders the host reports, and
 * lists the groups already in the Programs menu. A TShortcuts scans the Programs folder as soon as
 * it is made. CreateShortcuts fills one ShellLinkData from RunProgram and IconFile, saves it under
 * ProgramName in each chosen place, and records each save that succeeds in SavedFiles.
 * ShortcutFile gives the one spelling that both install and uninstall use. UninstallMenuEntry
 * builds the host menu entry that runs the setup program's uninstall for a folder.
 */
#include "install/shortcuts.h"

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/host.h"
#include "platform/shell_folders.h"
#include "platform/shell_link.h"
#include "platform/windows_names.h"

namespace wux {
namespace {

void EnsureFolder(const std::string& folder) {
  try {
    if (!fs::DirectoryExists(folder)) fs::ForceDirectories(folder);
  } catch (const Exception&) {
    // The save into it fails and is skipped like any other.
  }
}

}  // namespace

TShortcuts::TShortcuts() { FillFolderList(); }

void TShortcuts::FillFolderList() {
  FolderList.clear();
  for (const SearchRec& rec : fs::FindFiles(HostShellFolders().programs + "\\*.*", faDirectory)) {
    // Names beginning with "." are dropped, which covers the "." and ".." entries of a directory
    // search.
    if (!rec.name.empty() && rec.name.front() == '.') continue;
    // Shortcut files are not groups; upper-casing first makes "App.lnk" and "APP.LNK" both drop.
    if (Contains(AnsiUpperCase(rec.name), ".LNK")) continue;
    FolderList.push_back(rec.name);
  }
}

std::string ShortcutFile(const std::string& folder, const std::string& name) {
  return fs::ExpandFileName(folder + "\\" + name + ".lnk");
}

std::string ShortcutProblem(const std::string& programFolder, const std::string& name) {
  const std::string leftOut = "The shortcut \"" + name + "\" is left out: ";
  if (const std::string problem = WindowsNameProblem(name); !problem.empty()) return leftOut + problem;
  if (const std::string problem = WindowsRelativePathProblem(programFolder); !problem.empty())
    return leftOut + "the program folder \"" + programFolder + "\": " + problem;
  return {};
}

MenuEntry UninstallMenuEntry(const ShellFolders& places, const std::string& programFolder,
                             const std::string& installFolder) {
  // With no program folder, the name comes from the install folder's last part. For example, ""
  // and "C:\Apps\Demo" give "Uninstall Demo", saved directly in P.
  const std::string name = "Uninstall " + (programFolder.empty() ? ExtractFileName(installFolder) : programFolder);
  MenuEntry entry;
  entry.LinkFile = ShortcutFile(places.programs + "\\" + programFolder, name);
  entry.Name = name;
  // Only the install folder is converted to UTF-8 for the host command line; the other parts are
  // passed as they are.
  entry.Command = {SetupProgram(), "--prefix", Host().prefix, "--uninstall", AnsiToUtf8(installFolder)};
  return entry;
}

void TShortcuts::CreateShortcuts() {
  ShellLinkData link;
  link.TargetPath = RunProgram;
  link.WorkingDirectory = ExtractFilePath(RunProgram);
  link.IconLocation = IconFile;
  link.IconIndex = 0;
  DescribeLinkTarget(link);

  const ShellFolders& places = HostShellFolders();
  // Cleared first, so the list names only the files this call saved.
  SavedFiles.clear();
  const auto save = [&link, this](const std::string& folder) {
    const std::string fileName = ShortcutFile(folder, ProgramName);
    try {
      SaveShellLink(link, fileName);
      SavedFiles.push_back(fileName);
    } catch (const Exception&) {
      // A save that fails (bad characters in the name, a read-only folder)
      // is not reported; the other places still get their shortcut.
    }
  };
  const auto saveInFolder = [&](const std::string& folder) {
    EnsureFolder(folder + "\\");
    save(folder);
  };

  // FolderDesktop already writes P\F. P\F is written alone only when neither folder flag is set,
  // so it is never saved twice.
  if (FolderDesktop || FolderStartMenu) {
    if (FolderDesktop) {
      saveInFolder(places.desktop + "\\" + Folder);
      saveInFolder(places.programs + "\\" + Folder);
    }
    if (FolderStartMenu) saveInFolder(places.startMenu + "\\" + Folder);
  } else {
    saveInFolder(places.programs + "\\" + Folder);
  }
  // These go straight into an existing shell folder, so no folder is created first.
  if (Desktop) save(places.desktop);
  if (StartMenu) save(places.startMenu);
}

}  // namespace wux
