#pragma once
// The demo package (examples/demo) as the build packed it, and what an
// install of it must leave in a prefix: every file with the file it was
// copied from, uninstall.cfg section by section, the shortcuts as lnkinfo
// reads them and the values of the INI file.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/temp_folder.h"

namespace wux::test {

// Host folders of the build's demo: the install set, and the two folders it
// was packed from.
struct DemoFolders {
  std::string set;
  std::string package;
  std::string media;
};
const DemoFolders& Demo();

enum class DemoInstallType { Full, Network };

// The choices of a run that the expectations depend on: the destination
// and program folder are the set's presets unless changed.
struct DemoChoices {
  DemoInstallType type = DemoInstallType::Full;
  std::string dest = "C:\\Program Files\\WUX Demo";
  std::string folder = "WUX Demo";
  bool desktop = true;    // answers to "Add N to Desktop?"
  bool startMenu = true;  // answers to "Add N to Start Menu?"
  // Installed over an earlier install: uninstall.cfg keeps its "Name"
  // section in front.
  bool reinstall = false;
};

// Every file under a Windows folder, as full Windows paths in capitals
// (paths are compared without regard to case, as on Windows), sorted.
std::vector<std::string> FilesUnder(const std::string& folder);

// Checks the whole prefix of `host` against an install with these choices:
// the list of files under C:\ (nothing missing, nothing else), each copied
// file byte for byte, uninstall.cfg, the shortcuts and wuxdemo.ini.
void ExpectDemoInstalled(const TempHost& host, const DemoChoices& choices);

// Checks that a run left no file anywhere in the current prefix.
void ExpectNothingInstalled();

// Copies the files of the demo set into a host folder: a run opens the
// segments for exclusive use, so runs at the same time need their own copies.
void CopyDemoSet(const std::string& hostFolder);

}  // namespace wux::test
