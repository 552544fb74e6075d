#pragma once
// The program folder and shortcut component: the groups that already exist
// in the Programs menu, and the .lnk files of one program in the places the
// user chose. The places are the host's shell folders (HostShellFolders):
// the desktop D, the Start Menu S and its Programs folder P, which on a host
// without user profiles are W\Desktop, W\Start Menu and W\Start Menu\Programs
// (W the Windows folder).

#include <string>
#include <vector>

#include "platform/desktop_menu.h"

namespace wux {

struct ShellFolders;

class TShortcuts {
public:
  // Fills FolderList from the Programs menu.
  TShortcuts();

  std::string RunProgram;               // full path of the program the shortcuts start
  std::string Folder;                   // program folder (Start Menu group)
  std::string ProgramName;              // each shortcut is ProgramName + ".lnk"
  bool Desktop = false;                 // a shortcut directly on the desktop
  bool StartMenu = false;               // a shortcut directly in the Start Menu
  bool FolderDesktop = false;           // the program folder on the desktop too (and in Programs)
  bool FolderStartMenu = false;         // the program folder directly in the Start Menu
  std::vector<std::string> FolderList;  // existing entries of the Programs menu
  std::string IconFile;                 // file whose first icon the shortcuts show
  std::vector<std::string> SavedFiles;  // the .lnk files the last CreateShortcuts saved

  // The names in P, in the order the folder lists them,
  // without names beginning with "." and names containing ".lnk" in any case.
  void FillFolderList();

  // Saves the shortcut under every name the properties call for:
  //   FolderDesktop:   D\F\N.lnk and P\F\N.lnk
  //   FolderStartMenu: S\F\N.lnk
  //   neither:         P\F\N.lnk
  //   Desktop:         D\N.lnk
  //   StartMenu:       S\N.lnk
  // Program-folder folders are created as needed. A save that fails is
  // skipped silently and the others still take place.
  void CreateShortcuts();
};

// The file of the shortcut `name` in `folder` (a shell folder, or a program
// folder in one): the one spelling the install saves it under and an
// uninstall looks for, absolute and with doubled backslashes collapsed.
std::string ShortcutFile(const std::string& folder, const std::string& name);

// Why the shortcut `name` in the program folder `programFolder` cannot be
// made (a name Windows refuses: a control character, a quote, "..", ...),
// as a message naming it; empty when it can.
std::string ShortcutProblem(const std::string& programFolder, const std::string& name);

// The entry of the host's menu that removes the install in installFolder
// again ("Uninstall F" beside the program's shortcuts in P\F, F the program
// folder name): what the install writes and what an uninstall of that
// folder looks for.
MenuEntry UninstallMenuEntry(const ShellFolders& places, const std::string& programFolder,
                             const std::string& installFolder);

}  // namespace wux
