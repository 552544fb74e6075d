#pragma once
// A scratch prefix and home with a recording wizard, scripted answers and a
// recording launcher: everything an install run needs, with nothing real
// started.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/setup_config.h"
#include "install/install_run.h"
#include "install/shortcuts.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/scripted_ui.h"
#include "platform/shell_launch.h"
#include "platform/temp_folder.h"
#include "support/scoped_home.h"

namespace wux::test {

// The wizard as the install run sees it, recording what the run does to it.
class RecordingHost : public InstallRunHost {
public:
  std::string destination = "C:\\Program Files\\Demo";
  bool network = false;
  bool launch = false;
  std::string programFolder = "Demo Folder";
  TShortcuts shortcuts;

  std::vector<std::string> events;  // "layout", "range 4", "position 1", "source x", "dest y", "close"
  int messages = 0;
  bool closed = false;

  std::string DestinationFolder() override { return destination; }
  bool NetworkInstall() override { return network; }
  bool LaunchSelected() override { return launch; }
  std::string ProgramFolderName() override { return programFolder; }
  TShortcuts& Shortcuts() override { return shortcuts; }
  void BeginProgressLayout() override { events.push_back("layout"); }
  void SetSourceCaption(const std::string& text) override { events.push_back("source " + text); }
  void SetDestCaption(const std::string& text) override { events.push_back("dest " + text); }
  void SetProgressRange(int32_t max) override { events.push_back("range " + std::to_string(max)); }
  void SetProgressPosition(int32_t position) override { events.push_back("position " + std::to_string(position)); }
  void LetMessagesThrough() override { ++messages; }
  void NoteLaunchFailure() override { events.push_back("launch failed"); }
  void CloseWizard() override {
    events.push_back("close");
    closed = true;
  }
};

// Windows folder C:\WINDOWS, SysDrive C:\, TempDir C:\WINDOWS\Temp\q holding
// install.exe and install.cfg, destination C:\Program Files\Demo.
class InstallFixture : public ::testing::Test {
protected:
  InstallFixture() {
    folders.TempDir = WindowsFolder() + "\\Temp\\q";
    folders.SysDrive = WindowsFolder().substr(0, 3);
    PutTemp("install.exe", "MZ installer");
    PutTemp("install.cfg", "[Setup - Main]\r\n");
  }

  void PutTemp(const std::string& name, const std::string& bytes) { prefix.WriteFile(Temp(name), bytes); }
  std::string Temp(const std::string& name) const { return folders.TempDir + "\\" + name; }
  bool Exists(const std::string& path) const { return fs::FileExists(path); }
  std::string Read(const std::string& path) const { return prefix.ReadFile(path); }

  void Run() { RunInstallation(wizard, config, folders, ui); }

  ScopedHome home;  // menu entries and icons of the run go there
  TempHost prefix;
  ScopedRecordingLauncher launcher;
  ScriptedUi ui;
  SetupConfig config;
  RunFolders folders;
  RecordingHost wizard;  // after the prefix: its shortcut component reads the Programs menu
};

inline constexpr char kDemo[] = "C:\\Program Files\\Demo";

}  // namespace wux::test
