#pragma once
// The install run behind the wizard's Install button: folders, file copies
// with overwrite questions, the uninstall log, shortcuts, INI values and the
// launch. The wizard form lives in a layer above; the run reaches its
// controls through InstallRunHost.

#include <cstdint>
#include <string>
#include <vector>

#include "config/setup_config.h"
#include "install/shortcuts.h"
#include "platform/exceptions.h"
#include "platform/ui_port.h"

namespace wux {

// What the install run needs of the wizard: the user's choices and the progress page.
class InstallRunHost {
public:
  virtual ~InstallRunHost() = default;
  virtual std::string DestinationFolder() = 0;   // caption of Label1
  virtual bool NetworkInstall() = 0;             // `min` checked
  virtual bool LaunchSelected() = 0;             // RadioButton1 checked
  virtual std::string ProgramFolderName() = 0;   // text of CreateFolder
  virtual TShortcuts& Shortcuts() = 0;           // Shortcuts1 (Folder/FolderStartMenu/FolderDesktop already set by installClick)
  virtual void BeginProgressLayout() = 0;        // hide Panel1, 120 px high, top = main screen height - 150, repaint
  virtual void SetSourceCaption(const std::string& text) = 0;  // label `source`
  virtual void SetDestCaption(const std::string& text) = 0;    // label `Dest`
  virtual void SetProgressRange(int32_t max) = 0;              // ProgressBar1 0..max
  virtual void SetProgressPosition(int32_t position) = 0;
  virtual void LetMessagesThrough() = 0;          // process pending messages once
  virtual void CloseWizard() = 0;
};

// The warning of a run whose configuration names no install folder.
inline constexpr char kNoInstallDirWarning[] =
    "The configuration has no \"<INSTALLDIR>\" entry in section \"Directories\": install.exe, install.cfg and "
    "the uninstall log uninstall.cfg are left out; the other files are installed.";

struct RunFolders { std::string TempDir; std::string SysDrive; };  // from the main screen

// Show command of the launch (SW_SHOW).
constexpr int32_t kLaunchShowCommand = 5;

// RunInstallation: the whole run; changes config.LaunchProgram to the
// resolved path of the program to launch.
//
// Failures of one file copy show "ERROR on " + name and the run goes on;
// failures of shortcut creation are swallowed. Everything else ends the run
// by an exception that the caller shows (UiPort::ShowException): writing
// uninstall.cfg or the INI file (EIniFileException), copying install.exe or
// install.cfg (EFOpenError, EFCreateError) and an empty destination
// (EInOutError). A configuration without an "<INSTALLDIR>" entry in
// "Directories" installs everything but install.exe, install.cfg and the
// uninstall log, and says so through UiPort::Warn.
void RunInstallation(InstallRunHost& host, SetupConfig& config, const RunFolders& folders, UiPort& ui);

// True when an entry of activeFileList after position contains fileName,
// both upper-cased (the whole entry is searched, macro and mark included).
bool FileNeededLater(const std::vector<std::string>& activeFileList, const std::string& fileName, size_t position);

}  // namespace wux
