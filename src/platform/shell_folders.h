#pragma once
// The three shell folders that shortcuts go into: the desktop, the Start
// Menu and its Programs folder, as Windows paths without a trailing
// backslash. They are looked up once per run; a host without a shell of its
// own uses the Windows folder's "Desktop", "Start Menu" and
// "Start Menu\Programs".

#include <string>

namespace wux {

struct ShellFolders {
  std::string desktop;
  std::string startMenu;
  std::string programs;
};

// The shell folders of the current host, resolved on first use.
const ShellFolders& HostShellFolders();

// The shell folders of a Windows folder without user profiles.
ShellFolders ClassicShellFolders(const std::string& windowsFolder);

}  // namespace wux
