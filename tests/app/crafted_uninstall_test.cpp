// Both uninstallers on crafted prefixes, as an attacker would set them up:
// a folder of the install swapped for a link to the victim's files, and a
// registry that puts the Desktop on the host's root drive. Nothing outside
// the install is touched, a dry run changes nothing, and the output says why.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/temp_folder.h"
#include "support/host_files.h"
#include "support/program_runner.h"
#include "support/scoped_home.h"

namespace wux::test {
namespace {

namespace stdfs = std::filesystem;
using Strings = std::vector<std::string>;

// Every file and folder under a host folder, relative to it.
Strings TreeOf(const std::string& root) {
  Strings out;
  std::error_code ec;
  for (auto it = stdfs::recursive_directory_iterator(root, ec); !ec && it != stdfs::recursive_directory_iterator();
       it.increment(ec))
    out.push_back(stdfs::relative(it->path(), root).string() + (it->is_directory() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

class CraftedUninstallTest : public ::testing::Test {
protected:
  CraftedUninstallTest() {
    for (const char* file : {"victim.txt", "sub/levels.txt", "Game.lnk", "notes.url"})
      WriteHostFile(victim.HostPath() + "/" + file, "the victim's");
    stdfs::create_directories(victim.HostPath() + "/empty folder");
  }

  std::string Prefix() const { return prefix.HostPath(); }
  std::string Game(const std::string& name) const { return Prefix() + "/drive_c/Game/" + name; }

  // wux uninstall --yes, or wux-setup --unattended --uninstall.
  ProgramResult Uninstall(bool setup, const std::string& extra = "") {
    Strings args = {"--prefix", Prefix()};
    if (setup) {
      args.insert(args.end(), {"--unattended", "--uninstall", "C:\\Game", "--log", "/dev/null"});
      return RunWuxSetup(args, "");
    }
    args.insert(args.end(), {"uninstall", extra.empty() ? "--yes" : extra, "C:\\Game"});
    return RunWux(args);
  }

  ScopedHome home;
  TempFolder prefix{"wux-crafted"};
  TempFolder victim{"wux-victim"};
};

// The install's sub-folder Data was replaced by a link to the victim's folder.
TEST_F(CraftedUninstallTest, ASubFolderSwappedForALinkIsNotFollowed) {
  for (const bool setup : {false, true}) {
    SCOPED_TRACE(setup ? "wux-setup --unattended --uninstall" : "wux uninstall --yes");
    WriteHostFile(Game("install.cfg"), "[Directories]\r\nInstall=<INSTALLDIR>~\r\nData=<SUB1>~Data\r\n");
    WriteHostFile(Game("uninstall.cfg"),
                  "[UNINS]\r\nC:\\Game\\*.*=\r\nC:\\Game\\Data\\victim.txt=\r\nC:\\Game\\Data\\sub\\levels.txt=\r\n");
    stdfs::remove(Game("Data"));
    ASSERT_EQ(::symlink(victim.HostPath().c_str(), Game("Data").c_str()), 0);
    const Strings before = TreeOf(victim.HostPath());

    const ProgramResult r = Uninstall(setup);

    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(TreeOf(victim.HostPath()), before);
    EXPECT_NE(r.output.find("C:\\Game\\Data\\victim.txt: reached through C:\\Game\\Data, which is a link or no folder"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(stdfs::is_symlink(Game("Data"))) << "the link itself stays";
  }
}

// user.reg puts the Desktop on Z:\ (the host's root): it is not taken, so a
// log cannot reach the host's shortcuts and empty folders through it, and a
// dry run creates no folder, neither the ones the registry names nor the
// Windows folder's.
TEST_F(CraftedUninstallTest, ARegistryThatLeavesDriveCIsNotFollowed) {
  const std::string desktop = "Z:" + victim.HostPath();
  std::string value;
  for (const char c : desktop) value += c == '/' ? std::string("\\\\") : std::string(1, c);
  WriteHostFile(Prefix() + "/user.reg",
                "WINE REGISTRY Version 2\n\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell "
                "Folders] 1\n\"Desktop\"=\"" +
                    value +
                    "\"\n\"Start Menu\"=\"C:\\\\users\\\\anna\\\\Start Menu\"\n"
                    "\"Programs\"=\"C:\\\\users\\\\anna\\\\Start Menu\\\\Programs\"\n");
  std::string windowsVictim = desktop;
  for (char& c : windowsVictim)
    if (c == '/') c = '\\';
  const std::string log = "[Name]\r\nName=Game\r\n[UNINS]\r\nC:\\Game\\*.*=\r\n" + windowsVictim + "\\Game.*=\r\n" +
                          windowsVictim + "\\notes.*=\r\n[Folders]\r\n" + windowsVictim + "\\empty folder=\r\n";
  WriteHostFile(Game("uninstall.cfg"), log);
  const Strings victimBefore = TreeOf(victim.HostPath());
  const Strings prefixBefore = TreeOf(Prefix());

  const ProgramResult dry = Uninstall(false, "--dry-run");
  EXPECT_EQ(dry.exitCode, 0) << dry.output;
  EXPECT_EQ(TreeOf(Prefix()), prefixBefore) << "a dry run created something";
  EXPECT_NE(dry.output.find("Warning: The prefix's registry is not followed for the shell folders: \"Desktop\" is " +
                            windowsVictim + ", outside drive C:"),
            std::string::npos)
      << dry.output;

  for (const bool setup : {false, true}) {
    SCOPED_TRACE(setup ? "wux-setup --unattended --uninstall" : "wux uninstall --yes");
    WriteHostFile(Game("uninstall.cfg"), log);
    const ProgramResult r = Uninstall(setup);
    EXPECT_EQ(TreeOf(victim.HostPath()), victimBefore) << r.output;
    EXPECT_NE(r.output.find(windowsVictim + "\\Game.*: shortcuts outside the Desktop and the Start Menu"),
              std::string::npos)
        << r.output;
  }
}

}  // namespace
}  // namespace wux::test
