// The demo installed into a Wine prefix made by wineboot: the shortcuts
// land in the user's Start Menu that the prefix's registry names, the
// Linux menu gets entries that desktop-file-validate accepts, and wux
// uninstall takes all of it away again. And the other way round: a plain
// prefix that Wine takes over after the install stays one tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/demo_install.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/host.h"
#include "platform/shell_folders.h"
#include "platform/temp_folder.h"
#include "support/host_files.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

namespace stdfs = std::filesystem;
using Strings = std::vector<std::string>;

// wux-setup turns the shortcuts' icons into PNG files with Qt; built
// without Qt, the menu entries name no icon.
#ifdef WUX_SETUP_HAS_QT
constexpr bool kIconsConverted = true;
#else
constexpr bool kIconsConverted = false;
#endif

// The files under a host folder (none when it is not there).
Strings FilesUnder(const std::string& folder) {
  Strings files;
  if (stdfs::is_directory(folder))
    for (const auto& f : stdfs::recursive_directory_iterator(folder))
      if (f.is_regular_file()) files.push_back(f.path().string());
  return files;
}

std::string BuildDir() { return std::getenv("WUX_BINARY_DIR"); }

// Every file of the prefix's drive C:, links to folders outside not followed.
std::set<std::string> UpperFiles() {
  std::set<std::string> out;
  for (const std::string& file : fs::FilesInTree("C:\\")) out.insert(AnsiUpperCase(file));
  return out;
}

// One prefix for the suite: wineboot takes a while.
class WinePrefixTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    root_ = BuildDir() + "/tests/wine-prefix-test";
    stdfs::remove_all(root_);
    stdfs::create_directories(root_ + "/xdg");
    stdfs::create_directories(root_ + "/home");
    // Wine links the user's Desktop and documents to the home folder: a
    // private one keeps the test's shortcuts out of the real one.
    const RunOptions wine{.environment = {{"HOME", root_ + "/home"},
                                          {"WINEPREFIX", Prefix()},
                                          {"WINEDEBUG", "-all"},
                                          {"WINEDLLOVERRIDES", "mscoree,mshtml="}},
                          .mergeErrors = true};
    const ProgramResult boot = RunProgram({"wineboot", "-i"}, wine);
    bootLog_ = boot.output;
    bootStatus_ = boot.exitCode;
    // Nothing of Wine runs while the test looks at the prefix.
    RunProgram({"wineserver", "-k"}, wine);
  }
  static void TearDownTestSuite() {
    RunProgram({"wineserver", "-k"},
               {.environment = {{"HOME", root_ + "/home"}, {"WINEPREFIX", Prefix()}}, .mergeErrors = true});
    stdfs::remove_all(root_);
  }
  static std::string Prefix() { return root_ + "/prefix"; }
  static std::string Xdg() { return root_ + "/xdg"; }

  void SetUp() override {
    ASSERT_EQ(bootStatus_, 0) << bootLog_;
    ASSERT_TRUE(stdfs::exists(Prefix() + "/user.reg")) << bootLog_;
    ::setenv("XDG_DATA_HOME", Xdg().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
  }

  TempFolder set_{"wux-demo-set"};
  static inline std::string root_;
  static inline std::string bootLog_;
  static inline int bootStatus_ = -1;
};

TEST_F(WinePrefixTest, ShortcutsAndMenuEntriesComeAndGo) {
  ScopedHost host(MakeHostEnvironment(Prefix()));
  CopyDemoSet(set_.HostPath());
  const std::set<std::string> before = UpperFiles();

  const ProgramResult install = RunWuxSetup({"--prefix", Prefix(), "--set", set_.HostPath(), "--unattended",
                                             "--accept-license", "--type", "full", "--finish", "return"},
                                            "");
  ASSERT_EQ(install.exitCode, 0) << install.output;

  // The shortcuts are in the user's Start Menu and on the user's desktop,
  // none in the Windows folder.
  std::string user;
  for (const auto& entry : stdfs::directory_iterator(Prefix() + "/drive_c/users"))
    if (entry.path().filename() != "Public") user = entry.path().filename().string();
  const std::string startMenu = "C:\\users\\" + user + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
  for (const std::string& link :
       {startMenu + "\\Programs\\WUX Demo\\WUX Demo.lnk", startMenu + "\\Programs\\WUX Demo\\Read Me.lnk",
        startMenu + "\\Programs\\WUX Demo\\Demo Manual.lnk", startMenu + "\\WUX Demo.lnk",
        "C:\\users\\" + user + "\\Desktop\\WUX Demo.lnk"})
    EXPECT_TRUE(fs::FileExists(link)) << link;
  EXPECT_FALSE(fs::DirectoryExists("C:\\WINDOWS\\Start Menu\\Programs\\WUX Demo"));
  const std::string log = ReadHostFile(fs::HostPath("C:\\Program Files\\WUX Demo\\uninstall.cfg"));
  EXPECT_NE(log.find(startMenu + "\\Programs\\WUX Demo\\WUX Demo.*="), std::string::npos) << log;

  // One menu entry per Start Menu shortcut, and the uninstaller's.
  struct Entry {
    const char* file;
    const char* name;
    bool icon;
  };
  const Entry entries[] = {
      {"Programs/WUX Demo/WUX Demo.desktop", "WUX Demo", true},
      {"Programs/WUX Demo/Read Me.desktop", "Read Me", true},
      {"Programs/WUX Demo/Demo Manual.desktop", "Demo Manual", true},
      {"Programs/WUX Demo/Uninstall WUX Demo.desktop", "Uninstall WUX Demo", false},
      {"WUX Demo.desktop", "WUX Demo", true},
  };
  for (const Entry& e : entries) {
    const std::string file = Xdg() + "/applications/wine/" + e.file;
    ASSERT_TRUE(stdfs::exists(file)) << file;
    const ProgramResult validation = RunProgram({"desktop-file-validate", file}, {.mergeErrors = true});
    const std::string& complaints = validation.output;
    EXPECT_EQ(validation.exitCode, 0) << complaints;
    EXPECT_EQ(complaints, "") << file;
    const std::string text = ReadHostFile(file);
    EXPECT_NE(text.find(std::string("\nName=") + e.name + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nIcon=") != std::string::npos, e.icon && kIconsConverted) << text;
    std::string menu = std::string("wine-") + e.file;
    std::replace(menu.begin(), menu.end(), '/', '-');
    menu.replace(menu.size() - 8, 8, ".menu");
    EXPECT_TRUE(stdfs::exists(root_ + "/config/menus/applications-merged/" + menu)) << menu;
  }
  EXPECT_TRUE(stdfs::exists(Xdg() + "/desktop-directories/wine-Programs-WUX Demo.directory"));
  const std::string demo = ReadHostFile(Xdg() + "/applications/wine/Programs/WUX Demo/WUX Demo.desktop");
  EXPECT_NE(demo.find("Exec=\"env\" \"WINEPREFIX=" + Prefix() + "\" \"wine\" \"start\" \"/unix\" \"" + Prefix() +
                      "/drive_c/Program Files/WUX Demo/demo.bat\"\n"),
            std::string::npos)
      << demo;
  EXPECT_NE(demo.find("\nPath=" + Prefix() + "/drive_c/Program Files/WUX Demo\n"), std::string::npos) << demo;
  const std::string uninstall = ReadHostFile(Xdg() + "/applications/wine/Programs/WUX Demo/Uninstall WUX Demo.desktop");
  EXPECT_NE(uninstall.find("\"--uninstall\" \"C:\\\\\\\\Program Files\\\\\\\\WUX Demo\""), std::string::npos)
      << uninstall;
  EXPECT_EQ(!FilesUnder(Xdg() + "/icons").empty(), kIconsConverted);

  const ProgramResult removal = RunWux({"--prefix", Prefix(), "uninstall", "--yes", "C:\\Program Files\\WUX Demo"});
  ASSERT_EQ(removal.exitCode, 0) << removal.output;

  // Only the folder names stay, which Wine's own entries share.
  for (const std::string& folder : {Xdg() + "/applications", Xdg() + "/icons", root_ + "/config"})
    EXPECT_EQ(FilesUnder(folder), Strings{}) << "left in the menu";
  std::set<std::string> expected = before;
  for (const char* file : {"C:\\WINDOWS\\wuxwin.txt", "C:\\WINDOWS\\System\\wuxsys.txt", "C:\\WINDOWS\\wuxdemo.ini",
                           "C:\\Program Files\\wuxcommon.txt", "C:\\WUX Demo Shared\\wuxshared.txt"})
    expected.insert(AnsiUpperCase(file));
  EXPECT_EQ(UpperFiles(), expected);
  EXPECT_FALSE(fs::DirectoryExists(startMenu + "\\Programs\\WUX Demo"));
  EXPECT_TRUE(fs::DirectoryExists(startMenu + "\\Programs"));
}

// The folders of the tree under `root` that hold two entries whose names
// differ only in case ("drive_c/windows: WINDOWS"); links are not followed.
std::vector<std::string> NamesTwiceInOneFolder(const std::string& root) {
  std::vector<std::string> twice;
  std::set<std::string> seen;
  for (const auto& entry :
       stdfs::recursive_directory_iterator(root, stdfs::directory_options::skip_permission_denied)) {
    const std::string folder = entry.path().parent_path().string();
    if (!seen.insert(folder + "/" + AnsiUpperCase(entry.path().filename().string())).second)
      twice.push_back(folder + ": " + entry.path().filename().string());
  }
  return twice;
}

// wux-setup lays out a new plain prefix as Wine lays out its own, so that
// when Wine runs in it later, Wine finds its Windows folder, temp folder,
// Desktop and Start Menu where the install put things, and the installed
// program, started by Wine, reads the INI file from %WINDIR%.
TEST(PlainPrefixTest, WineTakesItOverAsOneTree) {
  const std::string root = BuildDir() + "/tests/plain-prefix-test";
  const std::string prefix = root + "/prefix";
  stdfs::remove_all(root);
  stdfs::create_directories(root + "/home");
  const ScopedHost host(MakeHostEnvironment(prefix));
  TempFolder set("wux-demo-set");
  CopyDemoSet(set.HostPath());
  // The user's profile is named after $USER, by wux-setup as by Wine.
  const RunOptions run{.environment = {{"HOME", root + "/home"},
                                       {"USER", "wuxtest"},
                                       {"WINEPREFIX", prefix},
                                       {"WINEDEBUG", "-all"},
                                       {"WINEDLLOVERRIDES", "mscoree,mshtml="}},
                       .mergeErrors = true};

  const ProgramResult install =
      RunProgram({BuiltProgram("wux-setup"), "--prefix", prefix, "--set", set.HostPath(), "--unattended",
                  "--accept-license", "--type", "full", "--finish", "return", "--no-menu"},
                 run);
  ASSERT_EQ(install.exitCode, 0) << install.output;
  for (const char* folder : {"windows/temp", "users/wuxtest/Desktop",
                             "users/wuxtest/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/WUX Demo"})
    EXPECT_TRUE(stdfs::is_directory(prefix + "/drive_c/" + folder)) << folder;

  const ProgramResult boot = RunProgram({"wineboot", "-i"}, run);
  ASSERT_EQ(boot.exitCode, 0) << boot.output;
  const ProgramResult demo = RunProgram({"wine", "cmd", "/c", "C:\\Program Files\\WUX Demo\\demo.bat"}, run);
  RunProgram({"wineserver", "-k"}, run);

  EXPECT_NE(demo.output.find("InstallDir=C:\\Program Files\\WUX Demo"), std::string::npos) << demo.output;
  EXPECT_EQ(NamesTwiceInOneFolder(prefix + "/drive_c"), std::vector<std::string>{});
  const ShellFolders& places = HostShellFolders();
  EXPECT_TRUE(places.fromWinePrefix);
  EXPECT_TRUE(fs::FileExists(places.programs + "\\WUX Demo\\WUX Demo.lnk")) << places.programs;
  EXPECT_TRUE(fs::FileExists(places.desktop + "\\WUX Demo.lnk")) << places.desktop;
  stdfs::remove_all(root);
}

}  // namespace
}  // namespace wux::test
