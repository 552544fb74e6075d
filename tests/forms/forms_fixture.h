#pragma once
// A prefix with an install set in C:\SETUP, a scripted user and fakes for
// the launch and the restart: the ground every forms test stands on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "forms/main_setup.h"
#include "forms/scripted_front_end.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "forms/unzip.h"
#include "forms/wizard.h"
#include "platform/restart.h"
#include "platform/scripted_ui.h"
#include "platform/shell_launch.h"
#include "platform/temp_folder.h"

namespace wux::test {

inline constexpr char kSetDir[] = "C:\\SETUP";

// A licence of three lines, enough for the licence page to show.
inline constexpr char kLicence[] = "Demo licence\r\nYou may use this program.\r\nNo warranty.\r\n";

// ScriptedUi with a hook on every prompt (a disk inserted when asked for).
class TestUi : public ScriptedUi {
public:
  std::function<void(const Prompt&)> onPrompt;

protected:
  void Record(const Prompt& prompt) override {
    ScriptedUi::Record(prompt);
    if (onPrompt) onPrompt(prompt);
  }
};

class FormsTest : public ::testing::Test {
protected:
  FormsTest();
  ~FormsTest() override;

  // install.cfg of the set.
  void WriteConfig(const std::string& text) const;
  // Builds the set's segments from these files (one archive); returns the
  // segment paths.
  std::vector<std::string> BuildSet(const std::vector<std::pair<std::string, std::string>>& files,
                                    int64_t segmentSize = 1440000) const;
  // A set with a README.TXT and the given licence (none when empty) and an
  // install.cfg that installs README.TXT into the destination.
  void StandardSet(const std::string& licence, const std::string& extraMain = "") const;

  // The application with its four forms created (no message loop yet).
  SetupApplication& App();
  // The whole program entry, with the script queued on `front`; the
  // application stays for inspection.
  void Run();

  TempHost host;
  TestUi ui;
  ScriptedFrontEnd front;
  std::shared_ptr<std::vector<uint32_t>> restarts = std::make_shared<std::vector<uint32_t>>();
  ScopedRecordingLauncher launcher;

private:
  std::unique_ptr<RestartService> savedRestart_;
  std::unique_ptr<SetupApplication> app_;
};

// The texts of the prompts of one kind.
std::vector<std::string> TextsOf(const ScriptedUi& ui, ScriptedUi::Kind kind);
size_t CountText(const ScriptedUi& ui, const std::string& text);

}  // namespace wux::test
