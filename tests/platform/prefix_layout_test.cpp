// How a prefix is made: nothing while the host is only configured, Wine's
// own layout for a new prefix, and the folders an earlier prefix has kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/shell_folders.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

namespace stdfs = std::filesystem;

// The names of a host folder's entries.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PrefixLayout, ConfiguringTheHostMakesNothing) {
  TempFolder scratch("wux-prefix");
  const ScopedHost restore(HostEnvironment{});
  HostOptions options;
  options.prefix = scratch.HostPath() + "/prefix";
  ConfigureHost(options);
  EXPECT_FALSE(stdfs::exists(scratch.HostPath() + "/prefix"));
  PreparePrefix();
  EXPECT_TRUE(stdfs::is_directory(scratch.HostPath() + "/prefix/drive_c"));
}

// Spelt as Wine spells them, so that Wine finds them when it runs in the
// prefix later; the shortcuts go to the user's folders.
TEST(PrefixLayout, ANewPrefixIsLaidOutAsWineLaysOutItsOwn) {
  TempFolder scratch("wux-prefix");
  HostEnvironment env = MakeHostEnvironment(scratch.HostPath());
  env.user = "anna";
  const ScopedHost host(env);
  PreparePrefix();
  const std::string c = scratch.HostPath() + "/drive_c";
  EXPECT_EQ(Entries(c), (std::vector<std::string>{"users", "windows"}));
  EXPECT_EQ(Entries(c + "/windows"), std::vector<std::string>{"temp"});
  EXPECT_TRUE(stdfs::is_directory(c + "/users/anna/Desktop"));
  EXPECT_TRUE(stdfs::is_directory(c + "/users/anna/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"));

  EXPECT_EQ(fs::WindowsDirectory(), "C:\\WINDOWS");
  EXPECT_EQ(fs::HostPath("C:\\WINDOWS\\Temp"), c + "/windows/temp");
  const ShellFolders& places = HostShellFolders();
  const ShellFolders profile = UserProfileShellFolders("anna");
  EXPECT_EQ(places.desktop, profile.desktop);
  EXPECT_EQ(places.startMenu, profile.startMenu);
  EXPECT_EQ(places.programs, profile.programs);
  EXPECT_FALSE(places.fromWinePrefix);
  EXPECT_EQ(Entries(c + "/windows"), std::vector<std::string>{"temp"}) << "no shell folders in the Windows folder";
}

// A prefix made before profiles: its Windows folder, in its spelling, keeps
// the Desktop and the Start Menu.
TEST(PrefixLayout, AnEarlierPrefixKeepsItsFolders) {
  TempFolder scratch("wux-prefix");
  const std::string c = scratch.HostPath() + "/drive_c";
  stdfs::create_directories(c + "/WINDOWS/Start Menu/Programs/Games");
  stdfs::create_directories(c + "/WINDOWS/Desktop");
  HostEnvironment env = MakeHostEnvironment(scratch.HostPath());
  env.user = "anna";
  const ScopedHost host(env);
  PreparePrefix();
  EXPECT_EQ(Entries(c), std::vector<std::string>{"WINDOWS"});
  const ShellFolders& places = HostShellFolders();
  EXPECT_EQ(places.programs, "C:\\WINDOWS\\Start Menu\\Programs");
  EXPECT_EQ(fs::HostPath(places.programs + "\\Games"), c + "/WINDOWS/Start Menu/Programs/Games");
}

}  // namespace
}  // namespace wux::test
