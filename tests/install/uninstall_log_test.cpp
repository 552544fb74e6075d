/*
 * These tests check the uninstall.cfg that a run of the installer writes into the install folder.
 * [UNINS] lists the install folder as a *.* wildcard, each file copied into a sub folder, and each
 * shortcut as Name.* in every place it was made. [Name] holds the program folder's name, and
 * [Folders] lists the shortcut folders that were made. InstallFixture supplies config, wizard, ui,
 * prefix and Run; ui.Queue gives answers to questions, and ui.Texts lists the questions that were
 * asked.
 */
#include <gtest/gtest.h>

#include "install_fixture.h"
#include "platform/ini_file.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

class UninstallLogTest : public InstallFixture {
protected:
  std::string Log() const { return Read("C:\\Program Files\\Demo\\uninstall.cfg"); }
};

// demo.exe lies in the install folder and is covered by the *.* line, so only demo.db in Data gets
// its own line. The X in the shortcut's third field asks the Desktop question, answered yes here;
// the empty field after it asks nothing, yet the Programs link is still made.
TEST_F(UninstallLogTest, DemoLogLineForLine) {
  config.DirectoriesList = {"<INSTALLDIR>~", "<SUB1>~Data"};
  config.FilesList = {"D:\\Work\\demo.exe~<INSTALLDIR>~", "D:\\Work\\demo.db~<SUB1>~"};
  config.DesktopList = {"Demo~<INSTALLDIR>demo.exe~X~~<INSTALLDIR>demo.ico"};
  PutTemp("demo.exe", "exe");
  PutTemp("demo.db", "db");
  ui.Queue("yes");

  Run();

  EXPECT_EQ(Log(),
            "[UNINS]\r\n"
            "C:\\Program Files\\Demo\\*.*=\r\n"
            "C:\\Program Files\\Demo\\Data\\demo.db=\r\n"
            "C:\\WINDOWS\\Desktop\\Demo.*=\r\n"
            "C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Demo.*=\r\n"
            "[Name]\r\n"
            "Name=Demo Folder\r\n"
            "[Folders]\r\n"
            "C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder=\r\n");
}

// Nothing is queued, yet all five links are logged, so both questions were answered yes. The
// expected order is the Desktop folder, Desktop, Start Menu, the Start Menu folder, then the
// Programs folder.
TEST_F(UninstallLogTest, EveryShortcutEntryInItsOrder) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.DesktopList = {"Demo~<INSTALLDIR>demo.exe~X~X~"};
  wizard.shortcuts.FolderDesktop = true;
  wizard.shortcuts.FolderStartMenu = true;

  Run();

  EXPECT_EQ(ui.Texts(), (Strings{"Add Demo to Desktop?", "Add Demo to Start Menu?"}));
  EXPECT_EQ(Log(),
            "[UNINS]\r\n"
            "C:\\Program Files\\Demo\\*.*=\r\n"
            "C:\\WINDOWS\\Desktop\\Demo Folder\\Demo.*=\r\n"
            "C:\\WINDOWS\\Desktop\\Demo.*=\r\n"
            "C:\\WINDOWS\\Start Menu\\Demo.*=\r\n"
            "C:\\WINDOWS\\Start Menu\\Demo Folder\\Demo.*=\r\n"
            "C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Demo.*=\r\n"
            "[Name]\r\n"
            "Name=Demo Folder\r\n"
            "[Folders]\r\n"
            "C:\\WINDOWS\\Desktop\\Demo Folder=\r\n"
            "C:\\WINDOWS\\Start Menu\\Demo Folder=\r\n"
            "C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder=\r\n");
}

// Two files of the same name copied to the same folder, and two shortcut entries without X, must
// each leave one line only.
TEST_F(UninstallLogTest, RepeatedEntriesKeepOneLine) {
  config.DirectoriesList = {"<INSTALLDIR>~", "<SUB<ALT1>~Both"};
  config.FilesList = {"D:\\a\\x.txt~<SUB<ALT1>~", "D:\\b\\x.txt~<SUB<ALT1>~"};
  config.DesktopList = {"One~<INSTALLDIR>one.exe~No~No~", "Two~<INSTALLDIR>two.exe~~~"};
  PutTemp("x.txt", "x");

  Run();

  const IniFile log("C:\\Program Files\\Demo\\uninstall.cfg");
  EXPECT_EQ(log.ReadSection("UNINS"), (Strings{"C:\\Program Files\\Demo\\*.*", "C:\\Program Files\\Demo\\Both\\x.txt",
                                               "C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\One.*",
                                               "C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Two.*"}));
  EXPECT_EQ(log.ReadSection("Name"), Strings{"Name"});
  EXPECT_EQ(log.ReadSection("Folders"), Strings{"C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder"});
  // The "No" and empty fields ask nothing, yet both shortcuts still get their Programs entries.
  EXPECT_EQ(ui.Texts(), Strings{});  // no mark "X", no question
}

// An older log is reused as follows. [UNINS] and [Folders] are rewritten from this run, and
// [Folders] is dropped since no shortcut folder was made. [Keep] is carried over untouched, and
// [Name] keeps its old value.
TEST_F(UninstallLogTest, EarlierLogIsReused) {
  prefix.WriteFile("C:\\Program Files\\Demo\\uninstall.cfg",
                   "[UNINS]\r\nC:\\Old\\gone.txt=\r\n[Keep]\r\nA=1\r\n[Folders]\r\nC:\\Old=\r\n[Name]\r\nName=Old\r\n");
  config.DirectoriesList = {"<INSTALLDIR>~"};

  Run();

  // No "Desktop" entries: "Name" keeps its old value, "Folders" stays empty.
  EXPECT_EQ(Log(), "[Keep]\r\nA=1\r\n[Name]\r\nName=Old\r\n[UNINS]\r\nC:\\Program Files\\Demo\\*.*=\r\n");
}

}  // namespace
}  // namespace wux::test
