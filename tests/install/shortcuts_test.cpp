/*
 * These tests check TShortcuts and the link bytes it relies on. They cover which .lnk files
 * CreateShortcuts writes under the prefix's C:\WINDOWS folder for each mix of the four placement
 * flags, and what those links hold as read back by the lnkinfo program on other hosts. They also
 * check that a second run rewrites the same bytes, the fixed header that BuildShellLink's output
 * starts with, and that FolderList is taken from the Programs menu once, when the object is made.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "install/shortcuts.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/shell_link.h"
#include "platform/temp_folder.h"
#include "support/lnkinfo.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

// Root of every expected shortcut path; the tests name files by Windows path and read them back
// through fs:: and the fixture's TempHost prefix.
const std::string W = "C:\\WINDOWS";

class ShortcutsTest : public ::testing::Test {
protected:
#ifndef _WIN32  // lnkinfo is a Linux program
  // Runs lnkinfo on the host path of a link and returns its report. A link it cannot read is
  // recorded as a failure but still yields an empty report, so the field checks that follow fail
  // as well instead of the test stopping.
  std::string LnkInfo(const std::string& lnk) {
    const auto report = LnkInfoReport(prefix.Host(lnk));
    if (!report) ADD_FAILURE() << "lnkinfo (package liblnk-utils) could not read " << lnk;
    return report.value_or("");
  }
#endif
  TempHost prefix;
};

// One flag combination with every link file it must produce; any of the five candidate places not
// listed must be absent.
struct PlacementCase {
  bool folderDesktop;
  bool folderStartMenu;
  bool desktop;
  bool startMenu;
  Strings files;
};

TEST_F(ShortcutsTest, PlacesTheShortcutsByTheirFlags) {
  const std::string programs = W + "\\Start Menu\\Programs\\Demo Folder\\Demo.lnk";
  const std::string onDesktopFolder = W + "\\Desktop\\Demo Folder\\Demo.lnk";
  const std::string inStartMenuFolder = W + "\\Start Menu\\Demo Folder\\Demo.lnk";
  const std::string onDesktop = W + "\\Desktop\\Demo.lnk";
  const std::string inStartMenu = W + "\\Start Menu\\Demo.lnk";
  // As the rows expect, the Programs\Demo Folder link is left out only where FolderStartMenu is
  // set and FolderDesktop is not (rows three and six). Desktop and StartMenu each add one link
  // straight in their own folder.
  const PlacementCase cases[] = {
      {false, false, false, false, {programs}},
      {true, false, false, false, {onDesktopFolder, programs}},
      {false, true, false, false, {inStartMenuFolder}},
      {true, true, false, false, {onDesktopFolder, programs, inStartMenuFolder}},
      {false, false, true, true, {programs, onDesktop, inStartMenu}},
      {false, true, true, false, {inStartMenuFolder, onDesktop}},
  };
  for (const PlacementCase& c : cases) {
    TempHost scratch;
    TShortcuts shortcuts;
    shortcuts.Folder = "Demo Folder";
    shortcuts.ProgramName = "Demo";
    shortcuts.RunProgram = "C:\\Program Files\\Demo\\demo.exe";
    shortcuts.FolderDesktop = c.folderDesktop;
    shortcuts.FolderStartMenu = c.folderStartMenu;
    shortcuts.Desktop = c.desktop;
    shortcuts.StartMenu = c.startMenu;
    shortcuts.CreateShortcuts();
    // Every candidate place is checked in every case, so an extra link fails the test just as a
    // missing one does.
    for (const std::string& place : {programs, onDesktopFolder, inStartMenuFolder, onDesktop, inStartMenu}) {
      const bool expected = std::find(c.files.begin(), c.files.end(), place) != c.files.end();
      EXPECT_EQ(fs::FileExists(place), expected)
          << place << " with FolderDesktop " << c.folderDesktop << ", FolderStartMenu " << c.folderStartMenu
          << ", Desktop " << c.desktop << ", StartMenu " << c.startMenu;
    }
  }
}

#ifndef _WIN32
// Desktop is set and StartMenu is not, so links are read from the desktop and from Programs\Demo.
// The 1234-byte target lets the size field be checked, and the report is compared in UTF-8, so
// each expected path is converted from the code page first.
TEST_F(ShortcutsTest, LnkinfoReadsTargetWorkingFolderAndIcon) {
  // An accented folder name checks the code page on the way (ANSI é is 0xE9).
  const std::string folder = "C:\\Program Files\\D\xE9mo";
  prefix.WriteFile(folder + "\\demo.exe", std::string(1234, 'x'));
  TShortcuts shortcuts;
  shortcuts.Folder = "Demo";
  shortcuts.ProgramName = "Demo";
  shortcuts.RunProgram = folder + "\\demo.exe";
  shortcuts.IconFile = folder + "\\demo.ico";
  shortcuts.Desktop = true;
  shortcuts.CreateShortcuts();

  // Both links must carry the same target, working folder, icon and size.
  for (const std::string& lnk : {W + "\\Desktop\\Demo.lnk", W + "\\Start Menu\\Programs\\Demo\\Demo.lnk"}) {
    const std::string report = LnkInfo(lnk);
    EXPECT_EQ(LnkField(report, "Local path"), AnsiToUtf8(folder + "\\demo.exe")) << report;
    EXPECT_EQ(LnkField(report, "Working directory"), AnsiToUtf8(folder + "\\")) << report;
    EXPECT_EQ(LnkField(report, "Icon location"), AnsiToUtf8(folder + "\\demo.ico")) << report;
    EXPECT_EQ(LnkField(report, "Icon index"), "0") << report;
    EXPECT_EQ(LnkField(report, "File size"), "1234 bytes") << report;
  }
}
#endif

#ifndef _WIN32
// A bare file name as RunProgram must be stored only as a relative path, with neither a working
// directory nor a local path field in the link.
TEST_F(ShortcutsTest, ProgramWithoutFolderHasNoWorkingFolder) {
  TShortcuts shortcuts;
  shortcuts.Folder = "Demo";
  shortcuts.ProgramName = "Bare";
  shortcuts.RunProgram = "demo.exe";
  shortcuts.CreateShortcuts();
  const std::string report = LnkInfo(W + "\\Start Menu\\Programs\\Demo\\Bare.lnk");
  EXPECT_EQ(LnkField(report, "Relative path"), "demo.exe") << report;
  EXPECT_EQ(LnkField(report, "Working directory"), std::nullopt) << report;
  EXPECT_EQ(LnkField(report, "Local path"), std::nullopt) << report;
}
#endif

// With no Folder set, the link lands directly in Programs. A second CreateShortcuts must leave a
// byte-identical file rather than a second link beside it.
TEST_F(ShortcutsTest, EmptyFolderPutsTheShortcutInProgramsAndRepeatsOverwrite) {
  TShortcuts shortcuts;
  shortcuts.ProgramName = "Demo";
  shortcuts.RunProgram = "C:\\Demo\\demo.exe";
  shortcuts.CreateShortcuts();
  const std::string lnk = W + "\\Start Menu\\Programs\\Demo.lnk";
  ASSERT_TRUE(fs::FileExists(lnk));
  const std::string first = prefix.ReadFile(lnk);
  shortcuts.CreateShortcuts();
  EXPECT_EQ(prefix.ReadFile(lnk), first);
  // Exactly one .lnk shows that the repeat overwrote the first file instead of adding another
  // name.
  EXPECT_EQ(fs::FindFiles(W + "\\Start Menu\\Programs\\*.lnk", faAnyFile).size(), 1u);
}

TEST_F(ShortcutsTest, LinkBytesStartWithTheShellLinkHeader) {
  ShellLinkData link;
  link.TargetPath = "C:\\A\\b.exe";
  link.WorkingDirectory = "C:\\A\\";
  link.IconLocation = "C:\\A\\b.ico";
  const std::vector<uint8_t> bytes = BuildShellLink(link);
  // Guards the reads below: the header comparison and the reads at indexes 20 and 60 need at least
  // 76 bytes.
  ASSERT_GE(bytes.size(), 76u);
  const uint8_t header[] = {0x4C, 0, 0, 0, 0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
  // Link info, working folder, icon location, Unicode strings.
  EXPECT_EQ(bytes[20], 0x02 | 0x10 | 0x40 | 0x80);
  EXPECT_EQ(bytes[60], 1);  // SW_SHOWNORMAL
  // The link's bytes must end in four zero bytes.
  EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 4, bytes.end())), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(ShortcutsTest, FolderListHoldsTheProgramsMenuWithoutShortcuts) {
  const std::string programs = W + "\\Start Menu\\Programs\\";
  for (const char* folder : {"Games", "Accessories", ".hidden"}) fs::ForceDirectories(programs + folder);
  for (const char* file : {"readme.txt", "Old.LNK", "notes.lnk.txt"}) prefix.WriteFile(programs + file, "x");

  TShortcuts shortcuts;
  Strings list = shortcuts.FolderList;
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (Strings{"Accessories", "Games", "readme.txt"}));

  // Filled once, at creation.
  fs::ForceDirectories(programs + "Later");
  shortcuts.CreateShortcuts();
  // Still three entries after Later was made and CreateShortcuts ran, so neither the passing of
  // time nor the call refreshes the list.
  EXPECT_EQ(shortcuts.FolderList.size(), 3u);
}

// The fixture makes no Programs content here, so a fresh object must list nothing.
TEST_F(ShortcutsTest, EmptyProgramsMenuGivesAnEmptyList) { EXPECT_TRUE(TShortcuts().FolderList.empty()); }

}  // namespace
}  // namespace wux::test
