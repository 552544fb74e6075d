/*
 * Each test drives RunInstallation through InstallFixture, then checks the folders, copied files,
 * uninstall log, INI file, prompts, wizard events and launch requests it leaves behind. The tests
 * show the order a run keeps. A refused destination or program folder ends the run before anything
 * is shown or made. Then come the folders and uninstall.cfg, the installer's own files, the file
 * copies, the shortcuts, the INI values, the launch and finally closing the wizard. An error
 * writing the log or INI file, or a missing install.cfg, leaves the run as an exception. A failed
 * copy, folder, shortcut or launch is reported or swallowed, and the run goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "install/destination.h"
#include "install/install_run.h"
#include "install/later_mentions.h"
#include "install_fixture.h"
#include "platform/exceptions.h"
#include "platform/ini_file.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

class InstallRunTest : public InstallFixture {};

TEST_F(InstallRunTest, DemoPackageInstallsEveryEntryWhereItsMacroPoints) {
  config.DirectoriesList = {"<INSTALLDIR>~",         "<SUB1>~Data",
                            "<ALT2>~Help\\Pictures", "<WINDOWS_SYSTEM>~anything",
                            "<PROGRAMFILES>~",       "<SHARED>~Common\\Demo"};
  // "<sub1>" matches the Directories entry "<SUB1>" regardless of case. "<EXTRA>" matches no
  // directory, so old.dll is neither copied nor removed from the temporary folder.
  config.FilesList = {"D:\\Work\\demo.exe~<INSTALLDIR>~X", "D:\\Work\\demo.db~<sub1>~", "D:\\Work\\old.dll~<EXTRA>~"};
  config.DesktopList = {"Demo~<INSTALLDIR>demo.exe~X~~<INSTALLDIR>demo.ico", "Tools~<SUB1>tools\\demo.exe"};
  config.IniSetupList = {"Options~Database~<SUB1>demo.db", "Options~DataDir~<SUB1>"};
  config.IniFileName = "demo.ini";
  config.LaunchProgram = "<INSTALLDIR>demo.exe";
  PutTemp("demo.exe", "program");
  PutTemp("demo.db", "data");
  PutTemp("old.dll", "old");

  Run();

  for (const char* folder : {kDemo, "C:\\Program Files\\Demo\\Data", "C:\\Program Files\\Demo\\Help\\Pictures",
                             "C:\\WINDOWS\\System", "C:\\Program Files", "C:\\Common\\Demo"})
    EXPECT_TRUE(fs::DirectoryExists(folder)) << folder;
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\demo.exe"), "program");
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\Data\\demo.db"), "data");
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\install.exe"), "MZ installer");
  EXPECT_TRUE(Exists("C:\\Program Files\\Demo\\install.cfg"));
  // Copied files leave the temporary folder; an entry naming no folder is never copied.
  EXPECT_FALSE(Exists(Temp("demo.exe")));
  EXPECT_FALSE(Exists(Temp("demo.db")));
  EXPECT_TRUE(Exists(Temp("old.dll")));

  // The only question comes from Demo, whose desktop mark is X. With no answer queued, the desktop
  // shortcut is still made. Tools has only two fields, so its desktop mark is its program text and
  // it is linked in the Start Menu only.
  EXPECT_EQ(ui.Texts(), Strings{"Add Demo to Desktop?"});
  EXPECT_TRUE(Exists("C:\\WINDOWS\\Desktop\\Demo.lnk"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Demo.lnk"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Tools.lnk"));
  EXPECT_FALSE(Exists("C:\\WINDOWS\\Desktop\\Tools.lnk"));

  // An IniFileName without a folder is written in the Windows folder. A value whose path part is
  // empty, such as DataDir, becomes its folder with a trailing backslash.
  const IniFile ini("C:\\WINDOWS\\demo.ini");
  EXPECT_EQ(ini.ReadString("Options", "Database", "-"), "C:\\Program Files\\Demo\\Data\\demo.db");
  EXPECT_EQ(ini.ReadString("Options", "DataDir", "-"), "C:\\Program Files\\Demo\\Data\\");

  // The run rewrites LaunchProgram to the resolved path even when the launch is not chosen.
  EXPECT_EQ(config.LaunchProgram, "C:\\Program Files\\Demo\\demo.exe");
  EXPECT_TRUE(launcher.Requests().empty());  // "Launch Program" not chosen
  EXPECT_TRUE(wizard.closed);
}

TEST_F(InstallRunTest, ProgressPageFollowsTheRunStepByStep) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {"D:\\x\\skip.txt~<ELSEWHERE>~", "D:\\x\\a.txt~<INSTALLDIR>~"};
  config.DesktopList = {"A~<INSTALLDIR>a.txt"};
  config.WorkStationList = {"a.txt~<INSTALLDIR>"};
  PutTemp("a.txt", "a");

  Run();

  // The range counts all four lists; the position is the index in the list at work.
  EXPECT_EQ(wizard.events, (Strings{"layout", "range 4", "position 1", "source a.txt", "dest " + std::string(kDemo),
                                    "source Creating Icons and Folders", "dest Demo Folder", "position 0", "close"}));
  // Messages are let through repeatedly during the run, more than six times for these few entries.
  EXPECT_GT(wizard.messages, 6);
}

// One Files entry with the given mark, and whether a target already exists and what the user
// answers decide if a question is asked and whether the new content wins.
struct OverwriteCase {
  const char* suffix;  // as the start-up appends it
  bool existing;       // the target is already there
  const char* answer;  // to the question, when one is asked
  bool asks;
  bool replaced;
};

class OverwriteTest : public InstallFixture, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, AsksOnlyForMarkedEntriesWhoseFileExists) {
  const OverwriteCase& c = GetParam();
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {std::string("D:\\Work\\a.txt~<INSTALLDIR>") + c.suffix};
  PutTemp("a.txt", "new");
  if (c.existing) prefix.WriteFile("C:\\Program Files\\Demo\\a.txt", "old");
  if (c.answer) ui.Queue(c.answer);

  Run();

  EXPECT_EQ(ui.Texts(), c.asks ? Strings{"File Already Exists (a.txt). Overwrite?"} : Strings{});
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\a.txt"), c.replaced ? "new" : "old");
  // A declined file is neither copied nor taken out of the temporary folder.
  EXPECT_EQ(Exists(Temp("a.txt")), !c.replaced);
  EXPECT_TRUE(wizard.closed);
}

// Only a capital X mark asks, and only when the target already exists. An empty mark or a small
// "x" overwrites without asking.
INSTANTIATE_TEST_SUITE_P(Marks, OverwriteTest,
                         ::testing::Values(OverwriteCase{"~X", false, nullptr, false, true},
                                           OverwriteCase{"~X", true, "yes", true, true},
                                           OverwriteCase{"~X", true, "no", true, false},
                                           OverwriteCase{"~", true, nullptr, false, true},
                                           OverwriteCase{"~x", true, nullptr, false, true}));

TEST_F(InstallRunTest, NetworkInstallCopiesTheWorkStationEntriesOnly) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {"D:\\Work\\full.exe~<INSTALLDIR>~X"};
  // Taken as written: no mark unless the value carries one.
  config.WorkStationList = {"D:\\Work\\net.exe~<INSTALLDIR>", "D:\\Work\\asked.dll~<INSTALLDIR>~X"};
  wizard.network = true;
  PutTemp("full.exe", "full");
  PutTemp("net.exe", "net new");
  PutTemp("asked.dll", "dll new");
  prefix.WriteFile("C:\\Program Files\\Demo\\net.exe", "net old");
  prefix.WriteFile("C:\\Program Files\\Demo\\asked.dll", "dll old");
  ui.Queue("no");

  Run();

  // Network install takes the WorkStation entries as written. net.exe carries no mark, so it
  // replaces the old copy without a question. asked.dll carries X, so it is asked about and kept
  // after "no". The Files list is skipped: full.exe is not copied and stays in the temporary
  // folder.
  EXPECT_EQ(ui.Texts(), Strings{"File Already Exists (asked.dll). Overwrite?"});
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\net.exe"), "net new");
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\asked.dll"), "dll old");
  EXPECT_FALSE(Exists("C:\\Program Files\\Demo\\full.exe"));
  EXPECT_TRUE(Exists(Temp("full.exe")));
}

// The same file is listed for two macros. Whichever order the Directories list has, it reaches
// both folders without a question, because the temporary copy stays until no later entry names it.
TEST(InstallRun, OneFileListedForTwoFoldersReachesBoth) {
  for (const Strings& directories :
       {Strings{"<INSTALLDIR>~", "<SUB1>~Data"}, Strings{"<SUB1>~Data", "<INSTALLDIR>~"}}) {
    TempHost scratch;
    // A fresh prefix, host and launcher are built for each order, so the two runs share nothing.
    // The host keeps its default destination kDemo.
    RunFolders runFolders{WindowsFolder() + "\\Temp\\q", "C:\\"};
    scratch.WriteFile(runFolders.TempDir + "\\install.exe", "x");
    scratch.WriteFile(runFolders.TempDir + "\\install.cfg", "x");
    scratch.WriteFile(runFolders.TempDir + "\\a.txt", "shared");
    SetupConfig cfg;
    cfg.DirectoriesList = directories;
    cfg.FilesList = {"D:\\Work\\a.txt~<SUB1>~", "D:\\Work\\a.txt~<INSTALLDIR>~"};
    RecordingHost host;
    ScriptedUi answers;
    ScopedRecordingLauncher launcher;

    RunInstallation(host, cfg, runFolders, answers);

    EXPECT_EQ(answers.Texts(), Strings{}) << directories[0];
    EXPECT_EQ(scratch.ReadFile("C:\\Program Files\\Demo\\a.txt"), "shared") << directories[0];
    EXPECT_EQ(scratch.ReadFile("C:\\Program Files\\Demo\\Data\\a.txt"), "shared") << directories[0];
  }
}

TEST_F(InstallRunTest, TwoDirectoriesWithOneMacroEachReceiveTheFile) {
  // Two Directories entries share the macro <SUB1>.
  config.DirectoriesList = {"<INSTALLDIR>~", "<SUB1>~Data", "<SUB1>~Backup"};
  config.FilesList = {"D:\\Work\\a.txt~<SUB1>~"};
  PutTemp("a.txt", "twice");

  Run();

  EXPECT_EQ(ui.Texts(), Strings{});
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\Data\\a.txt"), "twice");
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\Backup\\a.txt"), "twice");
  // With two directories for <SUB1>, the file is copied into both and removed from the temporary
  // folder only after the second copy.
  EXPECT_FALSE(Exists(Temp("a.txt")));  // gone after its last copy
  const IniFile log("C:\\Program Files\\Demo\\uninstall.cfg");
  // UNINS starts with the destination's "*.*" and then lists each copy in the order it was made.
  EXPECT_EQ(log.ReadSection("UNINS"), (Strings{"C:\\Program Files\\Demo\\*.*", "C:\\Program Files\\Demo\\Data\\a.txt",
                                               "C:\\Program Files\\Demo\\Backup\\a.txt"}));
}

TEST_F(InstallRunTest, IniValuesGoToTheNamedFileGroupedByFolder) {
  config.DirectoriesList = {"<INSTALLDIR>~", "<SUB1>~Data"};
  // Values are written folder by folder in Directories order, not in IniSetup order, so Home comes
  // before Data. <NOWHERE> matches no directory and its key is not written at all.
  config.IniSetupList = {"Paths~Data~<SUB1>demo.db", "Paths~Home~<INSTALLDIR>", "Paths~Other~<NOWHERE>x"};
  config.IniFileName = "C:\\Program Files\\Demo\\demo.ini";

  Run();

  const IniFile ini(config.IniFileName);
  // Rows in "Directories" order: <INSTALLDIR>'s key first.
  EXPECT_EQ(ini.ReadSection("Paths"), (Strings{"Home", "Data"}));
  EXPECT_EQ(ini.ReadString("Paths", "Home", ""), "C:\\Program Files\\Demo\\");
  EXPECT_EQ(ini.ReadString("Paths", "Data", ""), "C:\\Program Files\\Demo\\Data\\demo.db");
  // No Files, Desktop or WorkStation entries here, so no source or destination captions appear
  // between the progress positions.
  EXPECT_EQ(wizard.events, (Strings{"layout", "range 3", "position 1", "position 0", "close"}));
}

TEST_F(InstallRunTest, EmptyIniSectionLeavesTheIniFileAlone) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.IniFileName = "C:\\WINDOWS\\demo.ini";
  // IniFileName is made a folder, so any attempt to write it would throw. The wizard being closed
  // shows that an empty IniSetup list never touches the INI file.
  fs::ForceDirectories(config.IniFileName);  // any write to it would fail the run

  Run();

  EXPECT_TRUE(wizard.closed);
}

TEST_F(InstallRunTest, OneFailingCopyIsReportedAndTheRunGoesOn) {
  config.DirectoriesList = {"<INSTALLDIR>~", "<SUB1>~Data"};
  config.FilesList = {"D:\\Work\\missing.txt~<SUB1>~", "D:\\Work\\b.txt~<SUB1>~"};
  PutTemp("b.txt", "b");

  Run();

  // A missing source file gives one plain message, "ERROR on" plus the file name. The next entry,
  // b.txt, is still copied.
  EXPECT_EQ(ui.Texts(), Strings{"ERROR on missing.txt"});
  EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUi::Kind::Message);
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\Data\\b.txt"), "b");
  // The log records the file all the same.
  const IniFile log("C:\\Program Files\\Demo\\uninstall.cfg");
  // Entry 0 of UNINS is the destination's "*.*". Entry 1 is the missing file, logged although it
  // was never copied.
  EXPECT_EQ(log.ReadSection("UNINS")[1], "C:\\Program Files\\Demo\\Data\\missing.txt");
  EXPECT_TRUE(wizard.closed);
}

// A folder that cannot be made is named with the host path and the reason.
TEST_F(InstallRunTest, FolderThatCannotBeMadeIsNamedWithTheReason) {
  config.DirectoriesList = {"<INSTALLDIR>~", "<SUB1>~Data"};
  fs::ForceDirectories(kDemo);
  // A file stands where the Data folder should go, so creating <SUB1>'s folder fails. The run
  // shows one warning naming the folder and the reason, then goes on to close the wizard.
  ASSERT_TRUE(fs::RewriteFile(std::string(kDemo) + "\\Data", "a file where the folder goes"));

  Run();

  ASSERT_EQ(ui.Texts().size(), 1u);
  EXPECT_TRUE(ui.Texts()[0].starts_with("Cannot create the folder C:\\Program Files\\Demo\\Data: ")) << ui.Texts()[0];
  EXPECT_TRUE(ui.Texts()[0].ends_with("Data is a file, not a folder")) << ui.Texts()[0];
#ifndef _WIN32
  // On Linux the reason names the folder in the prefix.
  EXPECT_NE(ui.Texts()[0].find(fs::HostPath(std::string(kDemo) + "\\Data")), std::string::npos) << ui.Texts()[0];
#endif
  EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUi::Kind::Warning);
  EXPECT_TRUE(wizard.closed);
}

TEST_F(InstallRunTest, FailingShortcutIsSwallowed) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.DesktopList = {"Demo~<INSTALLDIR>demo.exe~X~~"};
  // A folder in place of Demo.lnk makes saving the desktop shortcut fail. The failure is
  // swallowed: the Start Menu shortcut is still made, and the log still lists the desktop pattern
  // "Demo.*" after the destination's "*.*".
  fs::ForceDirectories("C:\\WINDOWS\\Desktop\\Demo.lnk");  // the desktop shortcut cannot be saved

  Run();

  EXPECT_EQ(ui.Texts(), Strings{"Add Demo to Desktop?"});
  EXPECT_TRUE(Exists("C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Demo.lnk"));
  const IniFile log("C:\\Program Files\\Demo\\uninstall.cfg");
  EXPECT_EQ(log.ReadSection("UNINS")[1], "C:\\WINDOWS\\Desktop\\Demo.*");
  EXPECT_TRUE(wizard.closed);
}

TEST_F(InstallRunTest, UnwritableUninstallLogEndsTheRun) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {"D:\\Work\\a.txt~<INSTALLDIR>~"};
  config.LaunchProgram = "<INSTALLDIR>a.txt";
  wizard.launch = true;
  PutTemp("a.txt", "a");
  // uninstall.cfg is made a folder so that writing the log fails. The exception leaves the run
  // before any file is copied, before the chosen launch and before the wizard closes.
  fs::ForceDirectories("C:\\Program Files\\Demo\\uninstall.cfg");

  try {
    Run();
    FAIL() << "the run went on";
  } catch (const EIniFileException& e) {
    EXPECT_STREQ(e.what(), "Unable to write to C:\\Program Files\\Demo\\uninstall.cfg");
  }
  EXPECT_FALSE(Exists("C:\\Program Files\\Demo\\a.txt"));
  EXPECT_FALSE(wizard.closed);
  EXPECT_TRUE(launcher.Requests().empty());
}

TEST_F(InstallRunTest, UnwritableIniFileEndsTheRunAfterTheCopies) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {"D:\\Work\\a.txt~<INSTALLDIR>~"};
  // Here only the INI file is unwritable. The copy is made first, then EIniFileException ends the
  // run before the launch and before the wizard is closed.
  config.IniSetupList = {"S~K~<INSTALLDIR>a.txt"};
  config.IniFileName = "C:\\WINDOWS\\demo.ini";
  config.LaunchProgram = "<INSTALLDIR>a.txt";
  wizard.launch = true;
  PutTemp("a.txt", "a");
  fs::ForceDirectories(config.IniFileName);

  EXPECT_THROW(Run(), EIniFileException);
  EXPECT_TRUE(Exists("C:\\Program Files\\Demo\\a.txt"));
  EXPECT_FALSE(wizard.closed);
  EXPECT_TRUE(launcher.Requests().empty());
}

#ifndef _WIN32  // symbolic links and file modes
// uninstall.cfg and the INI file are changed where they are: a read-only one
// ends the run untouched, a link is followed to the file it names.
TEST_F(InstallRunTest, LogAndIniFileAreWrittenInPlace) {
  const std::string logPath = "C:\\Program Files\\Demo\\uninstall.cfg";
  const std::string iniPath = "C:\\WINDOWS\\demo.ini";
  const std::string realIni = "C:\\Shared\\demo.ini";
  const std::string old = "[Keep]\r\nk=v\r\n";
  const struct {
    const char* name;
    std::string readOnly;  // the file made read-only, if any
    const char* error;     // nullptr: the run ends normally
  } cases[] = {
      {"read-only log", logPath, "Unable to write to C:\\Program Files\\Demo\\uninstall.cfg"},
      {"read-only INI file", realIni, "Unable to write to C:\\WINDOWS\\demo.ini"},
      {"INI file behind a link", "", nullptr},
  };
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.IniSetupList = {"S~K~<INSTALLDIR>a.txt"};
  config.IniFileName = iniPath;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round first makes both files writable again and rewrites them with the old content. The
    // return value of chmod is ignored because neither file exists yet in the first round.
    for (const auto& path : {logPath, realIni}) {
      ::chmod(prefix.Host(path).c_str(), 0644);
      prefix.WriteFile(path, old);
    }
    ::unlink(prefix.Host(iniPath).c_str());
    // iniPath is made a symbolic link to realIni. After each case lstat must still find a link, so
    // the INI file was written through the link and not replaced.
    ASSERT_EQ(::symlink(prefix.Host(realIni).c_str(), prefix.Host(iniPath).c_str()), 0);
    // The read-only file differs by case. For the INI case it is the link's target, yet the error
    // message names the link path iniPath.
    if (!c.readOnly.empty()) {
      ASSERT_EQ(::chmod(prefix.Host(c.readOnly).c_str(), 0444), 0);
    }
    // The fixture is reused for every case, so the closed flag is cleared before each run.
    wizard.closed = false;

    if (c.error) {
      try {
        Run();
        ADD_FAILURE() << "the run went on";
      } catch (const EIniFileException& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      EXPECT_EQ(Read(c.readOnly), old);
      struct stat st;
      ASSERT_EQ(::stat(prefix.Host(c.readOnly).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0444u);
    } else {
      Run();
      EXPECT_EQ(IniFile(realIni).ReadString("S", "K", ""), "C:\\Program Files\\Demo\\a.txt");
      EXPECT_EQ(IniFile(realIni).ReadString("Keep", "k", ""), "v");
    }
    EXPECT_EQ(wizard.closed, c.error == nullptr);
    struct stat link;
    ASSERT_EQ(::lstat(prefix.Host(iniPath).c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
  }
}
#endif

TEST_F(InstallRunTest, MissingInstallerCopyEndsTheRunBeforeTheFiles) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {"D:\\Work\\a.txt~<INSTALLDIR>~"};
  PutTemp("a.txt", "a");
  // Without install.cfg, copying the installer's own files throws EFOpenError. By then the folders
  // and uninstall.cfg exist, but no entry of the Files list has been copied.
  fs::DeleteFile(Temp("install.cfg"));

  try {
    Run();
    FAIL() << "the run went on";
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file C:\\WINDOWS\\Temp\\q\\install.cfg");
  }
  EXPECT_FALSE(Exists("C:\\Program Files\\Demo\\a.txt"));
  EXPECT_TRUE(Exists("C:\\Program Files\\Demo\\uninstall.cfg"));  // folders and log come first
}

// A set packed without the setup program has no install.exe to copy: the
// rest is installed.
TEST_F(InstallRunTest, SetWithoutTheSetupProgramInstallsTheRest) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {"D:\\Work\\a.txt~<INSTALLDIR>~"};
  PutTemp("a.txt", "a");
  // Without install.exe in the temporary folder, the run copies install.cfg and the files and
  // closes the wizard normally.
  fs::DeleteFile(Temp("install.exe"));

  Run();

  EXPECT_TRUE(Exists("C:\\Program Files\\Demo\\a.txt"));
  EXPECT_TRUE(Exists("C:\\Program Files\\Demo\\install.cfg"));
  EXPECT_FALSE(Exists("C:\\Program Files\\Demo\\install.exe"));
  EXPECT_TRUE(wizard.closed);
}

TEST_F(InstallRunTest, EmptyDestinationEndsTheRun) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  // An empty destination ends with EInOutError, not with the refusal that a relative path gets.
  // The wizard stays open.
  wizard.destination = "";
  try {
    Run();
    FAIL() << "the run went on";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Unable to create directory");
  }
  EXPECT_FALSE(wizard.closed);
}

// Whatever hands the run a folder Windows would refuse learns why before
// anything is made.
TEST_F(InstallRunTest, RefusedDestinationOrProgramFolderEndsTheRunBeforeAnythingIsMade) {
  struct Case {
    std::string destination, programFolder, message;
  };
  // The check covers a character not allowed in a name, a device name as the last part, a path
  // without a drive letter, and a '/' in the program folder name. The program folder is checked as
  // well as the destination.
  const Case cases[] = {
      {"C:\\a?b", "Demo", "Cannot install into \"C:\\a?b\": the character '?' is not allowed in a name."},
      {"C:\\Program Files\\COM1", "Demo",
       "Cannot install into \"C:\\Program Files\\COM1\": \"COM1\" is the name of a device in Windows."},
      {"Program Files\\Demo", "Demo",
       "Cannot install into \"Program Files\\Demo\": not an absolute path with a drive letter, such as C:\\Games."},
      {"C:\\Program Files\\Demo", "Spiele/Kinder",
       "Cannot use \"Spiele/Kinder\" as the program folder: the character '/' is not allowed in a name."},
  };
  // The same fixture serves every case. Each run must throw before anything is made: no wizard
  // event, no destination folder, and a.txt still in the temporary folder.
  config.DirectoriesList = {"<INSTALLDIR>~", "<SUB1>~Data"};
  config.FilesList = {"D:\\Work\\a.txt~<INSTALLDIR>~"};
  config.DesktopList = {"Demo~<INSTALLDIR>a.txt~X~X~"};
  PutTemp("a.txt", "a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    wizard.destination = c.destination;
    wizard.programFolder = c.programFolder;
    try {
      Run();
      ADD_FAILURE() << "the run went on";
    } catch (const ERefusedChoice& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_TRUE(wizard.events.empty()) << "nothing shown";
    EXPECT_FALSE(fs::DirectoryExists("C:\\a?b"));
    EXPECT_FALSE(fs::DirectoryExists("C:\\Program Files"));
    EXPECT_TRUE(Exists(Temp("a.txt"))) << "nothing copied";
  }
}

// A package that installs only into the Windows folders (fonts, drivers):
// everything is installed but the installer's own files and the uninstall
// log, for which there is no folder, and a warning says so.
TEST_F(InstallRunTest, WithoutInstallDirTheRestIsInstalledWithAWarning) {
  config.DirectoriesList = {"<WINDOWS>~", "<installdirx>~"};
  config.FilesList = {"D:\\Work\\demo.ttf~<WINDOWS>~"};
  config.DesktopList = {"Fonts~<WINDOWS>fontview.exe"};
  config.IniSetupList = {"Fonts~Demo~<WINDOWS>demo.ttf"};
  config.IniFileName = "C:\\WINDOWS\\demo.ini";
  PutTemp("demo.ttf", "font");

  Run();

  EXPECT_EQ(Read("C:\\WINDOWS\\demo.ttf"), "font");
  EXPECT_EQ(IniFile(config.IniFileName).ReadString("Fonts", "Demo", ""), "C:\\WINDOWS\\demo.ttf");
  EXPECT_TRUE(Exists("C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Fonts.lnk"));
  EXPECT_FALSE(Exists("C:\\WINDOWS\\install.exe"));
  EXPECT_FALSE(Exists("C:\\WINDOWS\\uninstall.cfg"));
  EXPECT_FALSE(fs::DirectoryExists(kDemo));
  EXPECT_EQ(ui.Texts(), Strings{kNoInstallDirWarning});
  EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUi::Kind::Warning);
  EXPECT_TRUE(wizard.closed);
}

// Letter case does not matter for <INSTALLDIR> in the Directories list. The folder is made, and
// the uninstall log is written there.
TEST_F(InstallRunTest, InstallDirMacroInSmallLettersCounts) {
  config.DirectoriesList = {"<InstallDir>~"};
  config.FilesList = {"D:\\Work\\a.txt~<INSTALLDIR>~"};
  PutTemp("a.txt", "a");
  Run();
  EXPECT_TRUE(Exists("C:\\Program Files\\Demo\\a.txt"));
  EXPECT_TRUE(Exists("C:\\Program Files\\Demo\\uninstall.cfg"));
}

struct LaunchCase {
  bool launchSelected;
  const char* launch;
  const char* started;  // nullptr: nothing is started
};

class LaunchRuleTest : public InstallFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchRuleTest, StartsTheProgramWhenChosenOrWhenItIsASetup) {
  const LaunchCase& c = GetParam();
  config.DirectoriesList = {"<INSTALLDIR>~"};
  // LaunchProgram holds the Launch setting in its macro form. The run resolves it against the
  // folders before it decides whether to start anything.
  config.LaunchProgram = c.launch;
  wizard.launch = c.launchSelected;

  Run();

  if (!c.started) {
    EXPECT_TRUE(launcher.Requests().empty());
  } else {
    // Exactly one request is made, with no arguments, and the destination folder as the working
    // folder.
    ASSERT_EQ(launcher.Requests().size(), 1u);
    const ShellRequest& r = launcher.Requests()[0];
    EXPECT_EQ(r.Target, c.started);
    EXPECT_EQ(r.Arguments, "");
    EXPECT_EQ(r.WorkFolder, kDemo);
    EXPECT_EQ(r.ShowCommand, 5);
  }
  EXPECT_TRUE(wizard.closed);
}

TEST_F(InstallRunTest, ALaunchThatFailsIsReportedAndTheRunStillEnds) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.LaunchProgram = "<INSTALLDIR>demo.exe";
  wizard.launch = true;
  // This launcher fails every request with kErrorFileNotFound. The run still reports the failure
  // in a message, records "launch failed" on the wizard, and closes the wizard last.
  const ScopedRecordingLauncher refusing(kErrorFileNotFound);

  Run();

  ASSERT_EQ(refusing.Requests().size(), 1u);
  const std::vector<std::string> texts = ui.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "The program C:\\Program Files\\Demo\\demo.exe was not started: the file was not found"),
            texts.end());
  EXPECT_NE(std::find(wizard.events.begin(), wizard.events.end(), "launch failed"), wizard.events.end());
  EXPECT_EQ(wizard.events.back(), "close");
}

// Longer than eighty characters once <INSTALLDIR> is resolved, so the launch path is expected to
// arrive whole.
const std::string kLongLaunch =
    "<INSTALLDIR>A very long folder name\\that goes on and on\\past the old eighty characters\\demo.exe";

// Only a chosen Launch starts anything, with one exception: a program named Setup.exe, in any case
// and in any folder, is started even when not chosen. An empty Launch starts nothing. A path with
// spaces, or longer than eighty characters, is passed on whole after <INSTALLDIR> is resolved.
INSTANTIATE_TEST_SUITE_P(
    Finish, LaunchRuleTest,
    ::testing::Values(LaunchCase{true, "<INSTALLDIR>demo.exe", "C:\\Program Files\\Demo\\demo.exe"},
                      LaunchCase{false, "<INSTALLDIR>demo.exe", nullptr},
                      LaunchCase{false, "<INSTALLDIR>Setup.exe", "C:\\Program Files\\Demo\\Setup.exe"},
                      LaunchCase{false, "C:\\Other\\SETUP.EXE", "C:\\Other\\SETUP.EXE"}, LaunchCase{true, "", nullptr},
                      LaunchCase{true, "<INSTALLDIR>My Tools\\demo.exe", "C:\\Program Files\\Demo\\My Tools\\demo.exe"},
                      LaunchCase{
                          true, kLongLaunch.c_str(),
                          "C:\\Program Files\\Demo\\A very long folder name\\that goes on and on\\past the old eighty "
                          "characters\\demo.exe"}));

// FileNeededLater searches only the entries after index p, without regard to letter case, and also
// matches inside macros and marks. An empty name never counts as needed: "" after 0 is false even
// though every entry follows.
TEST(FileNeededLater, LooksForTheNameInLaterEntriesOnly) {
  const std::vector<std::string> list = {"D:\\a.txt~<INSTALLDIR>~", "D:\\b.txt~<SUB1>~", "D:\\DATA.TXT~<SUB1>~X"};
  EXPECT_TRUE(FileNeededLater(list, "b.txt", 0));
  EXPECT_FALSE(FileNeededLater(list, "b.txt", 1));   // only its own entry names it
  EXPECT_TRUE(FileNeededLater(list, "ata.txt", 1));  // a substring of a later entry, in any case
  EXPECT_TRUE(FileNeededLater(list, "<sub1>", 0));   // macros and marks count too
  EXPECT_FALSE(FileNeededLater(list, "b.txt", 2));
  EXPECT_FALSE(FileNeededLater(list, "", 0));
}

// Read once for every name, the list answers as FileNeededLater asks it
// entry by entry: names inside other names, inside macros and marks, in any
// case, overlapping, repeated, empty.
TEST(LaterMentions, AnswersAsFileNeededLater) {
  const std::vector<std::string> list = {
      "D:\\a.txt~<INSTALLDIR>~",
      "D:\\b.txt~<SUB1>~",
      "D:\\DATA.TXT~<SUB1>~X",
      "aa~<ALT>~",
      "aaa~<alt>~",
      "D:\\xaaax~<INSTALLDIR>~",
      "b.txt~<OTHER>~",
      "\x83\x61.txt~<INSTALLDIR>~",
      "TXT~<SUB2>~",
      "a.txt~<INSTALLDIR>~X",
  };
  const std::vector<std::string> names = {"a.txt", "b.txt", "ata.txt",      "<sub1>",       "aa", "aaa",     "xaaax",
                                          "a",     "txt",   "\x83\x61.txt", "\x83\x41.TXT", "",   "missing", "X",
                                          "~",     "<"};
  const LaterMentions mentions(list, names);
  for (const std::string& name : names)
    for (size_t p = 0; p < list.size(); ++p)
      EXPECT_EQ(mentions.After(name, p), FileNeededLater(list, name, p)) << name << " after " << p;
}

}  // namespace
}  // namespace wux::test
