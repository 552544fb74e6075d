#include "install/shortcuts.h"

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/shell_folders.h"
#include "platform/shell_link.h"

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
    if (!rec.name.empty() && rec.name.front() == '.') continue;
    if (Contains(AnsiUpperCase(rec.name), ".LNK")) continue;
    FolderList.push_back(rec.name);
  }
}

void TShortcuts::CreateShortcuts() {
  ShellLinkData link;
  link.TargetPath = RunProgram;
  link.WorkingDirectory = ExtractFilePath(RunProgram);
  link.IconLocation = IconFile;
  link.IconIndex = 0;
  DescribeLinkTarget(link);

  const ShellFolders& places = HostShellFolders();
  const std::string name = ProgramName + ".lnk";
  SavedFiles.clear();
  const auto save = [&link, this](const std::string& fileName) {
    try {
      SaveShellLink(link, fileName);
      SavedFiles.push_back(fileName);
    } catch (const Exception&) {
      // A save that fails (bad characters in the name, a read-only folder)
      // is not reported; the other places still get their shortcut.
    }
  };
  const auto saveInFolder = [&](const std::string& folder) {
    EnsureFolder(folder);
    save(folder + name);
  };

  if (FolderDesktop || FolderStartMenu) {
    if (FolderDesktop) {
      saveInFolder(places.desktop + "\\" + Folder + "\\");
      saveInFolder(places.programs + "\\" + Folder + "\\");
    }
    if (FolderStartMenu) saveInFolder(places.startMenu + "\\" + Folder + "\\");
  } else {
    saveInFolder(places.programs + "\\" + Folder + "\\");
  }
  if (Desktop) save(places.desktop + "\\" + name);
  if (StartMenu) save(places.startMenu + "\\" + name);
}

}  // namespace wux
