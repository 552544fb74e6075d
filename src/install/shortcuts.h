#pragma once
// The program folder and shortcut component: the groups that already exist
// in the Programs menu, and the .lnk files of one program in the places the
// user chose. The places are the host's shell folders (HostShellFolders):
// the desktop D, the Start Menu S and its Programs folder P, which on a host
// without user profiles are W\Desktop, W\Start Menu and W\Start Menu\Programs
// (W the Windows folder).

#include <string>
#include <vector>

namespace wux {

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

}  // namespace wux
