#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "install/win_reboot.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/restart.h"
#include "platform/scripted_ui.h"
#include "platform/shell_launch.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;
using Environment = std::vector<std::pair<std::string, std::string>>;

// A prefix with a folder of stand-in programs that are only looked for,
// never run.
class LaunchTest : public ::testing::Test {
protected:
  LaunchTest() {
    // Each call writes the script and marks it executable, so every planner lookup in Bin() finds
    // all three names.
    for (const char* program : {"wine", "xdg-open", "wineboot"}) Tool(program);
    fs::ForceDirectories("C:\\nothing");
  }
  std::string Tool(const std::string& name) {
    const std::string path = "C:\\bin\\" + name;
    prefix.WriteFile(path, "#!/bin/sh\nexit 1\n");
    ::chmod(prefix.Host(path).c_str(), 0755);
    return prefix.Host(path);
  }
  std::string Bin() const { return prefix.Host("C:\\bin"); }
  // Host path of a folder that exists but holds no tools, used to make the search for wine,
  // xdg-open or wineboot come up empty.
  std::string Empty() const { return prefix.Host("C:\\nothing"); }
  // The default working folder is the folder where the launch tests place their targets.
  ShellLaunchPlan Plan(const std::string& target, const std::string& arguments = "",
                       const std::string& folder = "C:\\Program Files\\Demo") const {
    return PlanShellOpen({target, arguments, folder, kSwShow}, Bin());
  }

  TempHost prefix;
};

TEST_F(LaunchTest, ProgramsStartThroughWineInTheirFolder) {
  // The mixed-case .exe, .COM and .Bat names all expect the same wine start /unix plan, so the
  // extension match must ignore case.
  for (const char* name : {"demo.exe", "TOOL.COM", "run.Bat"}) {
    const std::string target = std::string("C:\\Program Files\\Demo\\") + name;
    prefix.WriteFile(target, "MZ");
    const ShellLaunchPlan plan = Plan(target);
    // As with ShellExecute, a result above 32 means success and 32 or below is an error code.
    EXPECT_GT(plan.result, 32) << name;
    EXPECT_EQ(plan.command.argv, (Strings{Bin() + "/wine", "start", "/unix", prefix.Host(target)})) << name;
    EXPECT_EQ(plan.command.workingDirectory, prefix.Host("C:\\Program Files\\Demo")) << name;
    // Wine launches carry WINEPREFIX pointing at the prefix, while xdg-open launches carry no
    // environment.
    EXPECT_EQ(plan.command.environment, (Environment{{"WINEPREFIX", prefix.Prefix()}})) << name;
  }
}

TEST_F(LaunchTest, DocumentsOpenThroughXdgOpen) {
  prefix.WriteFile("C:\\Program Files\\Demo\\readme.txt", "hello");
  const ShellLaunchPlan plan = Plan("C:\\Program Files\\Demo\\readme.txt");
  EXPECT_EQ(plan.command.argv, (Strings{Bin() + "/xdg-open", prefix.Host("C:\\Program Files\\Demo\\readme.txt")}));
  EXPECT_TRUE(plan.command.environment.empty());
}

TEST_F(LaunchTest, LongPathsAndArgumentsArePassedWhole) {
  // The 90-character name, spaces, semicolon, $( ) and backquotes must each reach argv unchanged
  // inside one element, so no shell may reinterpret them.
  const std::string folder = "C:\\Program Files\\Demo\\" + std::string(90, 'd') + "\\with spaces; $(and) `signs`";
  const std::string target = folder + "\\demo.exe";
  prefix.WriteFile(target, "MZ");
  // The argument string splits into three elements, and the quotes around "two words" are removed.
  const ShellLaunchPlan plan = Plan(target, "/a \"two words\" b", folder);
  EXPECT_EQ(plan.command.argv,
            (Strings{Bin() + "/wine", "start", "/unix", prefix.Host(target), "/a", "two words", "b"}));
  EXPECT_EQ(plan.command.workingDirectory, prefix.Host(folder));
}

TEST_F(LaunchTest, FailuresAreReportedAsShellExecuteDoes) {
  prefix.WriteFile("C:\\Demo\\demo.exe", "MZ");
  // A missing file in an existing folder gives file-not-found, and an unknown drive gives
  // path-not-found.
  EXPECT_EQ(Plan("C:\\Demo\\missing.exe").result, kErrorFileNotFound);
  EXPECT_EQ(Plan("Q:\\demo.exe").result, kErrorPathNotFound);
  // With no wine in the search folder, a program has no way to be opened, which is reported as no
  // association.
  EXPECT_EQ(PlanShellOpen({"C:\\Demo\\demo.exe", "", "", kSwShow}, Empty()).result, kSeErrNoAssoc);
  // A working folder that is not there leaves the current folder.
  const ShellLaunchPlan plan = Plan("C:\\Demo\\demo.exe", "", "C:\\Gone");
  EXPECT_GT(plan.result, 32);
  // An empty working directory means the launch keeps the caller's current folder.
  EXPECT_EQ(plan.command.workingDirectory, "");
}

TEST_F(LaunchTest, ShellOpenFileGoesThroughTheCurrentLauncher) {
  {
    // The recording launcher answers every request with 7 and keeps the request. When the scope
    // ends, the system launcher must be current again.
    ScopedRecordingLauncher recording(7);
    EXPECT_EQ(ShellOpenFile("C:\\Demo\\demo.exe", "", "C:\\Demo", kSwShow), 7);
    ASSERT_EQ(recording.Requests().size(), 1u);
    EXPECT_EQ(recording.Requests()[0].Target, "C:\\Demo\\demo.exe");
    EXPECT_EQ(recording.Requests()[0].WorkFolder, "C:\\Demo");
    EXPECT_EQ(recording.Requests()[0].ShowCommand, kSwShow);
  }
  EXPECT_NE(dynamic_cast<SystemShellLauncher*>(&CurrentShellLauncher()), nullptr);
}

TEST_F(LaunchTest, WinebootCommandFollowsTheFlags) {
  const std::string prefixPath = prefix.Prefix();
  // Every request first ends the programs running in the prefix.
  const struct {
    uint32_t flags;
    Strings arguments;
  } cases[] = {
      {kEwxReboot, {"--end-session", "--restart"}},
      {kEwxReboot | kEwxForce, {"--end-session", "--restart", "--force"}},
      {kEwxShutdown, {"--end-session", "--shutdown"}},
      {kEwxPowerOff | kEwxForce, {"--end-session", "--shutdown", "--force"}},
      {kEwxLogoff, {"--end-session"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const auto command = PlanWineRestart(c.flags, prefixPath, Bin());
    ASSERT_TRUE(command);
    Strings expected{Bin() + "/wineboot"};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(command->argv, expected);
    EXPECT_EQ(command->environment, (Environment{{"WINEPREFIX", prefixPath}}));
  }
  // The plan is empty when wineboot cannot be found in the given folder.
  EXPECT_FALSE(PlanWineRestart(kEwxReboot, prefixPath, Empty()));
}

// Puts a restart service in place for a test and restores the one before.
class ScopedRestartService {
public:
  // Keeps the service it replaced so the destructor can swap it back.
  explicit ScopedRestartService(std::unique_ptr<RestartService> service)
      : saved_(ExchangeRestartService(std::move(service))) {}
  ~ScopedRestartService() {
    ExchangeRestartService(std::move(saved_));
    // Resets the permission so a test that allowed restarts leaves later tests restricted.
    SetRestartAllowed(false);
  }

private:
  std::unique_ptr<RestartService> saved_;
};

TEST_F(LaunchTest, RestartIsOnlyLoggedUnlessAllowed) {
  StringOutput log;
  ScopedRestartService scope(std::make_unique<WineRestartService>(log));
  ScriptedUi ui;
  TWinReboot winReboot(ui);
  SetRestartAllowed(false);

  EXPECT_FALSE(winReboot.Reboot(kEwxReboot));

  EXPECT_NE(log.Text().find("restart of Windows requested (flags 2)"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("--allow-restart"), std::string::npos) << log.Text();
  ASSERT_EQ(ui.Prompts().size(), 1u);
  EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUi::Kind::Message);
  // rfind with position 0 checks that the message starts with the text.
  EXPECT_EQ(ui.Prompts()[0].text.rfind("Windows was not restarted", 0), 0u) << ui.Prompts()[0].text;
}

TEST_F(LaunchTest, AllowedRestartWithoutWinebootIsReported) {
  StringOutput log;
  ScopedRestartService scope(std::make_unique<WineRestartService>(log));
  const std::string savedPath = ProgramSearchPath();
  ::setenv("PATH", Empty().c_str(), 1);
  SetRestartAllowed(true);

  const RestartOutcome outcome = CurrentRestartService().Restart(kEwxReboot);

  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_FALSE(outcome.Restarted);
  EXPECT_NE(outcome.Message.find("no restart is possible"), std::string::npos) << outcome.Message;
  EXPECT_NE(log.Text().find("wineboot is not installed"), std::string::npos) << log.Text();
}

TEST_F(LaunchTest, WinRebootAsksTheRestartService) {
  // Shared so the record outlives both services and can be checked after both scopes end.
  auto requests = std::make_shared<std::vector<uint32_t>>();
  {
    ScopedRestartService scope(std::make_unique<RecordingRestartService>(requests, true));
    ScriptedUi ui;
    EXPECT_TRUE(TWinReboot(ui).Reboot(kEwxReboot));
    EXPECT_TRUE(ui.Prompts().empty());
  }
  {
    ScopedRestartService scope(std::make_unique<RecordingRestartService>(requests, false));
    ScriptedUi ui;
    EXPECT_FALSE(TWinReboot(ui).Reboot(kEwxReboot));
    EXPECT_EQ(ui.Texts(), Strings{"Windows was not restarted."});
    // Even without a user interface the service is asked, giving the third recorded request.
    EXPECT_FALSE(TWinReboot().Reboot(kEwxShutdown));  // no user interface: only the result
  }
  EXPECT_EQ(*requests, (std::vector<uint32_t>{kEwxReboot, kEwxReboot, kEwxShutdown}));
}

}  // namespace
}  // namespace wux::test
