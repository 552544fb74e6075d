#pragma once
// The three shell folders that shortcuts go into: the desktop, the Start
// Menu and its Programs folder, as Windows paths without a trailing
// backslash. They are looked up once per run. A Wine prefix names them in
// its registry (user.reg, key "Shell Folders" under
// Software\Microsoft\Windows\CurrentVersion\Explorer). A prefix without a
// registry uses the user's profile folders where a prefix made by
// PreparePrefix has them, and otherwise, as a prefix made before profiles
// keeps them, the Windows folder's "Desktop", "Start Menu" and
// "Start Menu\Programs".

#include <string>

namespace wux {

struct ShellFolders {
  std::string desktop;
  std::string startMenu;
  std::string programs;
  bool fromWinePrefix = false;  // read from a Wine prefix's registry
  std::string warning;          // why the prefix's own were not taken; empty when nothing is amiss
};

// The shell folders of the current host, resolved on first use (and again
// when the host's prefix or Windows folder changes). A Wine prefix's
// registry is followed only to its own drive C:; otherwise the folders of a
// prefix without a registry are used and `warning` says so. Looking them up
// creates nothing.
const ShellFolders& HostShellFolders();

// For a run that installs: the prefix made ready (PreparePrefix), the
// Windows folder's Temp folder and the three shell folders, where missing.
void PrepareHostFolders();

// The shell folders of a Windows folder without user profiles.
ShellFolders ClassicShellFolders(const std::string& windowsFolder);
// The shell folders of a user's profile on drive C:, where Wine (like
// Windows since Vista) keeps them: C:\users\USER\Desktop and
// C:\users\USER\AppData\Roaming\Microsoft\Windows\Start Menu.
ShellFolders UserProfileShellFolders(const std::string& user);

}  // namespace wux
