// The demo package installed by wux-setup and removed again, by wux
// uninstall and by wux-setup --uninstall with each front end.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/demo_install.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/shell_folders.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

// The folder the unattended full install uses when no --dest is given; the uninstall commands and
// the dry-run plan are checked against it.
constexpr char kDest[] = "C:\\Program Files\\WUX Demo";

// What an uninstall leaves of the demo: the files it put into the Windows
// folder, its System folder, Program Files and a folder on the drive root
// (uninstall.cfg does not name them) and the INI file.
const Strings kLeftOver = {"C:\\Program Files\\wuxcommon.txt", "C:\\WINDOWS\\System\\wuxsys.txt",
                           "C:\\WINDOWS\\wuxdemo.ini", "C:\\WINDOWS\\wuxwin.txt", "C:\\WUX Demo Shared\\wuxshared.txt"};

// Each test installs from its own copy of the demo set, because a run opens the set's segments for
// exclusive use.
class DemoUninstallTest : public ::testing::Test {
protected:
  DemoUninstallTest() { CopyDemoSet(set.HostPath()); }

  // Runs an unattended full install with no input. A failing ASSERT here returns only from this
  // helper; the calling test keeps running and its later checks report what is missing.
  void Install() {
    const ProgramResult r = RunWuxSetup({"--prefix", host.Prefix(), "--set", set.HostPath(), "--unattended",
                                         "--accept-license", "--type", "full", "--finish", "return"},
                                        "");
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }

  TempHost host;
  TempFolder set{"wux-demo-set"};
};

// One uninstall run. installs is how often the demo is installed first. userFiles are written into
// the prefix after installing, so no install put them there; they must survive and be reported as
// not installed by this package.
struct UninstallerCase {
  const char* name;
  int installs;
  Strings command;  // "wux" or "wux-setup" first, then its options (the prefix is added)
  std::string input;
  Strings userFiles;
};

// Lets gtest show a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const UninstallerCase& c, std::ostream* os) { *os << c.name; }

class DemoUninstallerTest : public DemoUninstallTest, public ::testing::WithParamInterface<UninstallerCase> {};

TEST_P(DemoUninstallerTest, RemovesWhatTheInstallPutThereAndKeepsTheRest) {
  const UninstallerCase& c = GetParam();
  for (int i = 0; i < c.installs; ++i) Install();
  for (const std::string& file : c.userFiles) host.WriteFile(file, "the user's\r\n");

  // Drops the program name and puts --prefix in front of its options; the dropped first element
  // picks RunWux or RunWuxSetup.
  Strings args(c.command.begin() + 1, c.command.end());
  args.insert(args.begin(), {"--prefix", host.Prefix()});
  const ProgramResult r = c.command[0] == "wux" ? RunWux(args, c.input) : RunWuxSetup(args, c.input);
  EXPECT_EQ(r.exitCode, 0) << r.output;

  // Builds the expected list in FilesUnder's form, in capitals and sorted, so the two vectors
  // compare equal element by element.
  Strings expected = kLeftOver;
  expected.insert(expected.end(), c.userFiles.begin(), c.userFiles.end());
  for (std::string& file : expected) file = AnsiUpperCase(file);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesUnder("C:\\"), expected) << r.output;
  // The install folder survives only when a user file still lies inside it; kSaved sits in Data,
  // so it keeps the folder.
  EXPECT_EQ(fs::DirectoryExists(kDest), !c.userFiles.empty());
  EXPECT_FALSE(fs::DirectoryExists(HostShellFolders().programs + "\\WUX Demo"));
  for (const std::string& file : c.userFiles)
    EXPECT_NE(r.output.find(file + ": not installed by this package"), std::string::npos) << r.output;
}

// A file inside the install folder that no install copies.
const std::string kSaved = std::string(kDest) + "\\Data\\saved game.sav";

// Parameter names become test names, which gtest allows only letters, digits and underscores in.
// wux_second_install names uninstall.cfg itself instead of the folder.
INSTANTIATE_TEST_SUITE_P(
    Uninstallers, DemoUninstallerTest,
    ::testing::Values(
        UninstallerCase{"wux", 1, {"wux", "uninstall", "--yes", kDest}, "", {}},
        UninstallerCase{"wux_user_file_kept", 1, {"wux", "uninstall", "--yes", kDest}, "", {kSaved}},
        UninstallerCase{
            "wux_second_install", 2, {"wux", "uninstall", "--yes", std::string(kDest) + "\\uninstall.cfg"}, "", {}},
        UninstallerCase{"setup_unattended",
                        1,
                        {"wux-setup", "--unattended", "--uninstall", kDest, "--log", "/dev/null"},
                        "",
                        {kSaved}},
        UninstallerCase{"setup_console", 1, {"wux-setup", "--ui", "console", "--uninstall", kDest}, "y\n", {}}),
    [](const ::testing::TestParamInfo<UninstallerCase>& param) { return std::string(param.param.name); });

// A dry run and a declined question change nothing.
TEST_F(DemoUninstallTest, DryRunAndDeclinedQuestionChangeNothing) {
  Install();
  host.WriteFile(kSaved, "mine");
  // Snapshot that every later step must leave unchanged.
  const Strings before = FilesUnder("C:\\");

  const ProgramResult dry = RunWux({"--prefix", host.Prefix(), "uninstall", "--dry-run", "--json", kDest});
  ASSERT_EQ(dry.exitCode, 0) << dry.output;
  EXPECT_EQ(FilesUnder("C:\\"), before);
  const auto plan = nlohmann::json::parse(dry.output)["plan"];
  EXPECT_EQ(plan["install_folder"], kDest);
  EXPECT_EQ(plan["program_folder"], "WUX Demo");
  // The plan lists uninstall.cfg last, after the files it names.
  EXPECT_EQ(plan["remove_files"].size(), 19u);
  EXPECT_EQ(plan["remove_files"].back(), std::string(kDest) + "\\uninstall.cfg");
  EXPECT_EQ(plan["kept"], nlohmann::json::parse(R"([{"path":"C:\\Program Files\\WUX Demo\\Data\\saved game.sav",)"
                                                R"("reason":"not installed by this package"}])"));
  EXPECT_TRUE(plan["refused"].empty());

  const ProgramResult declined =
      RunWuxSetup({"--prefix", host.Prefix(), "--ui", "console", "--uninstall", kDest}, "n\n");
  EXPECT_EQ(declined.exitCode, 1) << declined.output;
  EXPECT_NE(declined.output.find("Nothing was removed."), std::string::npos) << declined.output;
  // Without --yes and with no terminal to ask on, the uninstall stops with exit 2.
  const ProgramResult noTerminal = RunWux({"--prefix", host.Prefix(), "uninstall", kDest});
  EXPECT_EQ(noTerminal.exitCode, 2) << noTerminal.output;
  EXPECT_EQ(FilesUnder("C:\\"), before);

  // The install is still listed because nothing above removed it.
  const ProgramResult list = RunWux({"--prefix", host.Prefix(), "uninstall", "--list"});
  EXPECT_EQ(list.output, std::string(kDest) + "  (WUX Demo)\n");
}

}  // namespace
}  // namespace wux::test
