#pragma once
// The install run, once the user has made every choice: folders, file
// copies with overwrite questions, the uninstall log, shortcuts, INI values
// and the launch. The choices and the progress display belong to the layer
// above; the run reaches them through InstallRunHost.

#include <cstdint>
#include <string>
#include <vector>

#include "config/setup_config.h"
#include "install/shortcuts.h"
#include "platform/exceptions.h"
#include "platform/ui_port.h"

namespace wux {

// What the install run needs of the layer above: the user's choices and a
// place to show its progress.
class InstallRunHost {
public:
  virtual ~InstallRunHost() = default;
  virtual std::string DestinationFolder() = 0;  // the install folder the user chose
  virtual bool NetworkInstall() = 0;            // true: copy the workstation file list, not the full one
  virtual bool LaunchSelected() = 0;            // the user asked to start the program after the install
  virtual std::string ProgramFolderName() = 0;  // the program folder (Start Menu group) the user named
  virtual TShortcuts& Shortcuts() = 0;          // the shortcuts to create, with their folder and its places already set
  virtual void BeginProgressLayout() = 0;       // the choices give way to the progress display
  virtual void SetSourceCaption(
      const std::string& text) = 0;                          // the name of the file being copied, or the shortcut step
  virtual void SetDestCaption(const std::string& text) = 0;  // the folder it goes to
  virtual void SetProgressRange(int32_t max) = 0;            // progress runs from 0 to max
  virtual void SetProgressPosition(int32_t position) = 0;
  virtual void LetMessagesThrough() = 0;  // process pending messages once
  virtual void NoteLaunchFailure() = 0;   // the program to start at the end could not be started
  virtual void CloseWizard() = 0;
};

// The warning of a run whose configuration names no install folder.
inline constexpr char kNoInstallDirWarning[] =
    "The configuration has no \"<INSTALLDIR>\" entry in section \"Directories\": install.exe, install.cfg and "
    "the uninstall log uninstall.cfg are left out; the other files are installed.";

// The temporary folder holding the expanded files, and the root of the
// Windows drive.
struct RunFolders {
  std::string TempDir;
  std::string SysDrive;
};

// Show command of the launch (SW_SHOW).
constexpr int32_t kLaunchShowCommand = 5;

// RunInstallation: the whole run; changes config.LaunchProgram to the
// resolved path of the program to launch.
//
// Failures of one file copy show "ERROR on " + name and the run goes on;
// failures of shortcut creation are swallowed. Everything else ends the run
// by an exception that the caller shows (UiPort::ShowException): writing
// uninstall.cfg or the INI file (EIniFileException), copying install.exe or
// install.cfg (EFOpenError, EFCreateError), an empty destination
// (EInOutError), and, before anything is made, a destination or program
// folder that Windows would refuse (ERefusedChoice). An install.exe that is
// not in the temporary folder at all (a set without the setup program) is
// left out. A configuration without an "<INSTALLDIR>" entry in "Directories"
// installs everything but install.exe, install.cfg and the uninstall log, and
// says so through UiPort::Warn. A program to start at the end that cannot be
// started is named, with the reason, through UiPort::Warn and
// InstallRunHost::NoteLaunchFailure; the run still ends as usual.
void RunInstallation(InstallRunHost& host, SetupConfig& config, const RunFolders& folders, UiPort& ui);

// True when an entry of activeFileList after position contains fileName,
// both upper-cased (the whole entry is searched, macro and mark included).
bool FileNeededLater(const std::vector<std::string>& activeFileList, const std::string& fileName, size_t position);

}  // namespace wux
