#pragma once
// The program folder and shortcut component: the groups that already exist
// in the Programs menu, and the .lnk files of one program in the places the
// user chose. Every place is a fixed sub-folder of the Windows folder:
// "\Desktop\", "\Start Menu\" and "\Start Menu\Programs\".

#include <string>
#include <vector>

namespace wux {

class TShortcuts {
public:
  // Fills FolderList from the Programs menu.
  TShortcuts();

  std::string RunProgram;        // full path of the program the shortcuts start
  std::string Folder;            // program folder (Start Menu group)
  std::string ProgramName;       // each shortcut is ProgramName + ".lnk"
  bool Desktop = false;          // a shortcut directly on the desktop
  bool StartMenu = false;        // a shortcut directly in the Start Menu
  bool FolderDesktop = false;    // the program folder on the desktop too (and in Programs)
  bool FolderStartMenu = false;  // the program folder directly in the Start Menu
  std::vector<std::string> FolderList;  // existing entries of the Programs menu
  std::string IconFile;          // file whose first icon the shortcuts show

  // The names in W\Start Menu\Programs, in the order the folder lists them,
  // without names beginning with "." and names containing ".lnk" in any case.
  void FillFolderList();

  // Saves the shortcut under every name the properties call for:
  //   FolderDesktop:   W\Desktop\F\N.lnk and W\Start Menu\Programs\F\N.lnk
  //   FolderStartMenu: W\Start Menu\F\N.lnk
  //   neither:         W\Start Menu\Programs\F\N.lnk
  //   Desktop:         W\Desktop\N.lnk
  //   StartMenu:       W\Start Menu\N.lnk
  // Program-folder folders are created as needed. A save that fails is
  // skipped silently and the others still take place.
  void CreateShortcuts();
};

}  // namespace wux
