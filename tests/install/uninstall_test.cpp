// Removing an install again from its uninstall.cfg: what goes, what stays,
// and the log entries that are refused.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <set>

#include "install/destination.h"
#include "install/shortcuts.h"
#include "install/uninstall_plan.h"
#include "install_fixture.h"
#include "platform/code_page.h"
#include "platform/desktop_menu.h"
#include "platform/file_tree.h"
#include "platform/ini_file.h"
#include "platform/shell_folders.h"
#include "support/host_files.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

constexpr char kInstallCfg[] =
    "[Setup - Main]\r\n"
    "[Directories]\r\nInstall=<INSTALLDIR>~\r\nData=<SUB1>~Data\r\nHelp=<ALTHELP>~Help\r\nWindows=<WINDOWS>~\r\n"
    "[Files]\r\nFile #0=D:\\Work\\demo.exe~<INSTALLDIR>\r\nFile #1=D:\\Work\\demo.db~<SUB1>\r\n"
    "File #2=D:\\Work\\manual.txt~<ALTHELP>\r\nFile #3=D:\\Work\\shared.dll~<WINDOWS>\r\n"
    "[Desktop]\r\nDemo=Demo~<INSTALLDIR>demo.exe~X~X~<INSTALLDIR>demo.ico\r\n";

// A file and the folders that hold it (ending in a backslash), up to the drive.
void AddWithFolders(std::set<std::string>& tree, const std::string& file) {
  tree.insert(file);
  for (std::string f = ExtractFilePath(file); f.size() > 3; f = ExtractFilePath(ExcludeTrailingBackslash(f)))
    tree.insert(f);
}

// Every file and folder under C:\ (folders end in a backslash), but for the
// temporary folder the install run takes its files from.
std::set<std::string> Tree() {
  std::set<std::string> out;
  for (const std::string& file : fs::FilesInTree("C:\\")) {
    if (file.rfind("C:\\WINDOWS\\Temp\\", 0) != 0) AddWithFolders(out, file);
  }
  return out;
}

class UninstallTest : public InstallFixture {
protected:
  UninstallTest() {
    PutTemp("install.cfg", kInstallCfg);
    for (const char* name : {"demo.exe", "demo.db", "manual.txt", "shared.dll"}) PutTemp(name, name);
  }

  // An install of kInstallCfg, answering Yes to both shortcut questions.
  void Install() {
    PutTemp("install.cfg", kInstallCfg);
    for (const char* name : {"demo.exe", "demo.db", "manual.txt", "shared.dll"}) PutTemp(name, name);
    config = ReadSetupConfigFile(Temp("install.cfg"));
    ui.Queue("yes");
    ui.Queue("yes");
    Run();
  }

  std::string Log() const { return std::string(kDemo) + "\\uninstall.cfg"; }

  bool Uninstall(std::vector<UninstallStep>* steps = nullptr) {
    return ExecuteUninstall(PlanUninstall(Log()), [steps](const UninstallStep& step, size_t, size_t) {
      if (steps) steps->push_back(step);
    });
  }
};

// What an install leaves behind once it is uninstalled: the file the log
// does not name (the Windows folder's shared.dll) and what the user added.
struct RoundTripCase {
  const char* name;
  Strings userFiles;  // added after the install
  bool folderDesktop;
  bool folderStartMenu;
};

class UninstallRoundTripTest : public UninstallTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(UninstallRoundTripTest, LeavesThePrefixAsItWasBeforeTheInstall) {
  const RoundTripCase& c = GetParam();
  wizard.shortcuts.FolderDesktop = c.folderDesktop;
  wizard.shortcuts.FolderStartMenu = c.folderStartMenu;
  const std::set<std::string> before = Tree();
  Install();
  for (const std::string& file : c.userFiles) prefix.WriteFile(file, "mine");

  std::vector<UninstallStep> steps;
  EXPECT_TRUE(Uninstall(&steps));

  std::set<std::string> expected = before;
  AddWithFolders(expected, "C:\\WINDOWS\\shared.dll");
  for (const std::string& file : c.userFiles) AddWithFolders(expected, file);
  EXPECT_EQ(Tree(), expected);
  const bool keptFolder = std::any_of(steps.begin(), steps.end(), [](const UninstallStep& s) {
    return s.Result == UninstallStep::Outcome::Kept && s.Reason == "not empty";
  });
  EXPECT_EQ(keptFolder, !c.userFiles.empty());
}

INSTANTIATE_TEST_SUITE_P(Installs, UninstallRoundTripTest,
                         ::testing::Values(RoundTripCase{"plain", {}, false, false},
                                           RoundTripCase{
                                               "program folder on the desktop and in the Start Menu", {}, true, true},
                                           RoundTripCase{"user files kept",
                                                         {"C:\\Program Files\\Demo\\save.dat",
                                                          "C:\\Program Files\\Demo\\Data\\maps\\level9.txt"},
                                                         false,
                                                         false}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& param) {
                           std::string name;
                           for (const char* p = param.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST_F(UninstallTest, PlanNamesUserFilesAsKeptAndChangesNothing) {
  Install();
  prefix.WriteFile("C:\\Program Files\\Demo\\save.dat", "mine");
  const std::set<std::string> before = Tree();

  const UninstallPlan plan = PlanUninstall(Log());

  EXPECT_EQ(Tree(), before);
  ASSERT_EQ(plan.Kept.size(), 1u);
  EXPECT_EQ(plan.Kept[0].Path, "C:\\Program Files\\Demo\\save.dat");
  EXPECT_EQ(plan.Kept[0].Reason, "not installed by this package");
  EXPECT_EQ(plan.Files.back(), Log());
  EXPECT_TRUE(plan.Refused.empty());
  EXPECT_EQ(plan.ProgramFolder, "Demo Folder");
  const Strings text = DescribePlan(plan);
  EXPECT_NE(std::find(text.begin(), text.end(),
                      "Values the install wrote into its INI file stay: uninstall.cfg does not record them."),
            text.end());
}

TEST_F(UninstallTest, SecondInstallOverTheFirstNeedsOneUninstall) {
  const std::set<std::string> before = Tree();
  Install();
  wizard.closed = false;
  Install();
  EXPECT_TRUE(Uninstall());
  std::set<std::string> expected = before;
  AddWithFolders(expected, "C:\\WINDOWS\\shared.dll");
  EXPECT_EQ(Tree(), expected);
}

// Every kind of hostile key is refused one by one, and the files it points
// at stay where they are.
TEST_F(UninstallTest, HostileKeysAreRefusedAndTheirTargetsStay) {
  Install();
  TempFolder outside("wux-outside");
  const std::string outsideWin = fs::WindowsPathOf(outside.HostPath());
  prefix.WriteFile(outsideWin + "\\secret.txt", "secret");
  prefix.WriteFile("C:\\Program Files\\Other\\x.txt", "other");
  prefix.WriteFile("C:\\Program Files\\Other\\x.lnk", "other link");
  prefix.WriteFile("C:\\WINDOWS\\win.ini", "win");
  prefix.WriteFile("C:\\Program Files\\Demo\\Data\\Sub\\keep.txt", "keep");

  struct Case {
    const char* section;
    std::string key;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"UNINS", "C:\\WINDOWS\\win.ini", "outside the sub-folders this install made"},
      {"UNINS", "C:\\Program Files\\Demo\\Data\\..\\..\\Other\\x.txt", "\".\" or \"..\" in the path"},
      {"UNINS", "Q:\\x.txt", "drive Q: is not a drive of this prefix"},
      {"UNINS", outsideWin + "\\secret.txt", "outside the sub-folders this install made"},
      {"UNINS", "C:\\Program Files\\Demo\\Data\\NUL", "names the device NUL"},
      {"UNINS", "C:\\Program Files\\Demo\\Data\\com1.txt", "names the device com1.txt"},
      {"UNINS", "Data\\demo.db", "not a full path"},
      {"UNINS", "C:\\Program Files\\Other\\*.*", "a wildcard for a folder other than the one that holds the log"},
      {"UNINS", "C:\\Program Files\\Demo\\Data\\*.txt", "a wildcard other than *.* or NAME.*"},
      {"UNINS", "C:\\Program Files\\*\\x.txt", "a wildcard in a folder name"},
      {"UNINS", "C:\\Program Files\\Other\\x.*", "shortcuts outside the Desktop and the Start Menu"},
      {"UNINS", "C:\\Program Files\\Demo\\Data\\Sub", "a folder, not a file"},
      {"UNINS", "C:\\Program Files\\Demo\\Data|x", "a character no Windows path holds"},
      {"Folders", "C:\\WINDOWS", "not a folder inside the Desktop or the Start Menu"},
      {"Folders", "C:\\Program Files\\Other", "not a folder inside the Desktop or the Start Menu"},
      {"Folders", "C:\\WINDOWS\\Start Menu\\..\\System", "\".\" or \"..\" in the path"},
  };
#ifndef _WIN32
  // A link inside a sub-folder that leads out of it.
  ASSERT_EQ(::symlink(outside.HostPath().c_str(), prefix.Host("C:\\Program Files\\Demo\\Data\\escape").c_str()), 0);
  // (the plan reads "UNINS" before "Folders")
  cases.insert(cases.end() - 3,
               {"UNINS", "C:\\Program Files\\Demo\\Data\\escape\\secret.txt",
                "reached through C:\\Program Files\\Demo\\Data\\escape, which is a link or no folder"});
#endif
  IniFile log(Log());
  for (const Case& c : cases) log.WriteString(c.section, c.key, "");

  const UninstallPlan plan = PlanUninstall(Log());
  ASSERT_EQ(plan.Refused.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(plan.Refused[i].Section, cases[i].section);
    EXPECT_EQ(plan.Refused[i].Key, cases[i].key);
    EXPECT_EQ(plan.Refused[i].Reason, cases[i].reason) << cases[i].key;
  }
  EXPECT_TRUE(ExecuteUninstall(plan, {}));
  EXPECT_EQ(prefix.ReadFile(outsideWin + "\\secret.txt"), "secret");
  for (const char* kept : {"C:\\Program Files\\Other\\x.txt", "C:\\Program Files\\Other\\x.lnk", "C:\\WINDOWS\\win.ini",
                           "C:\\Program Files\\Demo\\Data\\Sub\\keep.txt"})
    EXPECT_TRUE(fs::FileExists(kept)) << kept;
  EXPECT_FALSE(fs::FileExists("C:\\Program Files\\Demo\\demo.exe"));
}

// A "<SUB" folder without a path is the install folder itself: its files
// are logged one by one and removed as such.
TEST_F(UninstallTest, SubFolderWithoutAPathIsTheInstallFolder) {
  const std::string cfg =
      "[Setup - Main]\r\n[Directories]\r\nInstall=<INSTALLDIR>~\r\nSame=<SUB9>~\r\n"
      "[Files]\r\nFile #0=D:\\Work\\extra.dat~<SUB9>\r\n";
  PutTemp("install.cfg", cfg);
  PutTemp("extra.dat", "extra");
  config = ReadSetupConfigFile(Temp("install.cfg"));
  Run();
  ASSERT_TRUE(Exists("C:\\Program Files\\Demo\\extra.dat"));

  const UninstallPlan plan = PlanUninstall(Log());

  for (const RefusedKey& key : plan.Refused) ADD_FAILURE() << "refused " << key.Key << ": " << key.Reason;
  EXPECT_NE(std::find(plan.Files.begin(), plan.Files.end(), "C:\\Program Files\\Demo\\extra.dat"), plan.Files.end());
  EXPECT_TRUE(ExecuteUninstall(plan, {}));
  EXPECT_FALSE(fs::DirectoryExists(kDemo));
}

// A log in the Windows folder or in a drive root gives nothing of it away:
// not by *.* (whatever install.cfg beside it lists), and no folder there
// counts as a sub-folder of the install.
TEST_F(UninstallTest, WindowsFolderAndDriveRootsGiveNothingAway) {
  struct Case {
    const char* folder;  // where the log is
    std::string config;
    std::string log;
    Strings files;  // there before, and after
    std::vector<std::pair<std::string, std::string>> refused;
  };
  const char* wildcard = "a wildcard for the Windows folder, a drive root or a shell folder";
  const char* outside = "outside the sub-folders this install made";
  const Case cases[] = {
      {"C:\\WINDOWS",
       "[Directories]\r\nInstall=<INSTALLDIR>~\r\n[Files]\r\nFile #0=D:\\win.ini~<INSTALLDIR>\r\n"
       "File #1=D:\\system.ini~<INSTALLDIR>\r\nFile #2=D:\\notepad.exe~<INSTALLDIR>\r\n",
       "[UNINS]\r\nC:\\WINDOWS\\*.*=\r\n",
       {"C:\\WINDOWS\\win.ini", "C:\\WINDOWS\\system.ini", "C:\\WINDOWS\\notepad.exe"},
       {{"C:\\WINDOWS\\*.*", wildcard}}},
      {"C:\\",
       "[Directories]\r\nInstall=<INSTALLDIR>~\r\nOther=<SUB1>~Other\r\n[Files]\r\nFile "
       "#0=D:\\autoexec.bat~<INSTALLDIR>\r\n"
       "File #1=D:\\config.sys~<INSTALLDIR>\r\nFile #2=D:\\x.txt~<SUB1>\r\n",
       "[UNINS]\r\nC:\\*.*=\r\nC:\\Other\\x.txt=\r\n",
       {"C:\\autoexec.bat", "C:\\config.sys", "C:\\Other\\x.txt"},
       {{"C:\\*.*", wildcard}, {"C:\\Other\\x.txt", outside}}},
      {"C:\\",
       "[Directories]\r\nInstall=<INSTALLDIR>~\r\nWin=<SUB1>~WINDOWS\r\nData=<SUB2>~Data\r\n"
       "[Files]\r\nFile #0=D:\\game.exe~<INSTALLDIR>\r\n",
       "[UNINS]\r\nC:\\*.*=\r\nC:\\WINDOWS\\win.ini=\r\nC:\\Data\\level.dat=\r\n",
       {"C:\\game.exe", "C:\\autoexec.bat", "C:\\WINDOWS\\win.ini", "C:\\Data\\level.dat"},
       {{"C:\\*.*", wildcard}, {"C:\\WINDOWS\\win.ini", outside}, {"C:\\Data\\level.dat", outside}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const std::string folder = IncludeTrailingBackslash(c.folder);
    prefix.WriteFile(folder + "install.cfg", c.config);
    prefix.WriteFile(folder + "uninstall.cfg", c.log);
    for (const std::string& file : c.files) prefix.WriteFile(file, "x");

    const UninstallPlan plan = PlanUninstall(folder + "uninstall.cfg");

    EXPECT_EQ(plan.Files, Strings{});
    EXPECT_EQ(plan.Folders, Strings{});
    std::vector<std::pair<std::string, std::string>> refused;
    for (const RefusedKey& key : plan.Refused) refused.emplace_back(key.Key, key.Reason);
    EXPECT_EQ(refused, c.refused);
    EXPECT_TRUE(ExecuteUninstall(plan, {}));
    for (const std::string& file : c.files) EXPECT_TRUE(fs::FileExists(file)) << file;
    EXPECT_TRUE(fs::FileExists(folder + "uninstall.cfg"));
  }
}

// Shortcut keys take only the shortcuts this install makes: names its
// install.cfg gives, in the places it puts them; without an install.cfg,
// only what lies in its program folder. Another package's shortcuts stay.
TEST_F(UninstallTest, OnlyTheShortcutsThisInstallMakesGo) {
  struct Case {
    const char* key;
    bool withConfig;
    const char* refusal;  // nullptr: its shortcut goes
  };
  const Case cases[] = {
      {"C:\\WINDOWS\\Desktop\\Other.*", true, "a shortcut that the install.cfg beside the log does not make"},
      {"C:\\WINDOWS\\Start Menu\\Other.*", true, "a shortcut that the install.cfg beside the log does not make"},
      {"C:\\WINDOWS\\Start Menu\\Programs\\Other Folder\\Demo.*", true,
       "a folder where this install makes no shortcuts"},
      {"C:\\WINDOWS\\Desktop\\Demo.*", true, nullptr},
      {"C:\\WINDOWS\\Desktop\\Other.*", false,
       "a shortcut outside this install's program folder (no install.cfg beside the log)"},
      {"C:\\WINDOWS\\Desktop\\Demo.*", false,
       "a shortcut outside this install's program folder (no install.cfg beside the log)"},
      {"C:\\WINDOWS\\Start Menu\\Programs\\Demo Folder\\Other.*", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(c.withConfig ? "" : ", no install.cfg"));
    TempHost fresh;
    RecordingHost installer;
    PutTemp("install.exe", "MZ installer");
    PutTemp("install.cfg", kInstallCfg);
    for (const char* name : {"demo.exe", "demo.db", "manual.txt", "shared.dll"}) PutTemp(name, name);
    config = ReadSetupConfigFile(Temp("install.cfg"));
    ui.Queue("yes");
    ui.Queue("yes");
    RunInstallation(installer, config, folders, ui);
    const std::string file = std::string(c.key).substr(0, std::string(c.key).size() - 2) + ".lnk";
    fresh.WriteFile(file, "a shortcut");
    if (!c.withConfig) {
      ASSERT_TRUE(fs::DeleteFile(std::string(kDemo) + "\\install.cfg"));
    }
    IniFile(Log()).WriteString("UNINS", c.key, "");

    const UninstallPlan plan = PlanUninstall(Log());
    const auto refused =
        std::find_if(plan.Refused.begin(), plan.Refused.end(), [&](const RefusedKey& key) { return key.Key == c.key; });
    if (c.refusal) {
      ASSERT_NE(refused, plan.Refused.end());
      EXPECT_EQ(refused->Reason, c.refusal);
    } else {
      EXPECT_EQ(refused, plan.Refused.end());
    }
    ExecuteUninstall(plan, {});
    EXPECT_EQ(fs::FileExists(file), c.refusal != nullptr);
  }
}

#ifndef _WIN32
// An "Uninstall" entry in the host's menu goes only with the install it
// removes: another install with the same program folder name keeps its own.
TEST_F(UninstallTest, AnotherInstallsUninstallEntryStays) {
  SetSetupProgram("/usr/bin/wux-setup");
  const std::vector<std::string> written =
      WriteMenuEntry(UninstallMenuEntry(HostShellFolders(), "Demo Folder", "C:\\Program Files\\Other"));
  ASSERT_EQ(written.size(), 2u);
  Install();

  const UninstallPlan plan = PlanUninstall(Log());
  EXPECT_EQ(plan.MenuFiles, Strings{});
  EXPECT_TRUE(ExecuteUninstall(plan, {}));
  for (const std::string& file : written) EXPECT_NE(ReadHostFile(file), "") << file;

  prefix.WriteFile("C:\\Program Files\\Other\\uninstall.cfg", "[Name]\r\nName=Demo Folder\r\n");
  EXPECT_EQ(PlanUninstall("C:\\Program Files\\Other\\uninstall.cfg").MenuFiles, written);
  SetSetupProgram("");
}
#endif

#ifndef _WIN32
// Writes a one-byte "PNG" per size (the real conversion needs the front
// end's image library).
class OnePixelIcons : public IconConverter {
public:
  std::vector<int> WritePngs(const std::string&, const std::function<std::string(int)>& pngPathFor) override {
    for (int size : {16, 32}) WriteHostFile(pngPathFor(size), "P");
    return {16, 32};
  }
};

// Install and uninstall name a shortcut the same way: one it makes (with
// its menu entry and icons) goes again whatever the program folder's
// spelling, and one Windows could not take is left out at the install, with
// a message, instead of being made where the uninstall cannot find it.
TEST_F(UninstallTest, InstallAndUninstallAgreeOnShortcutNames) {
  struct Case {
    std::string name;
    std::string folder;
    std::string refusal;  // empty: made, and gone after the uninstall
  };
  const Case cases[] = {
      {"Demo", "", ""},
      {"Demo", "Game\\", ""},
      {"Demo", "Games\\\\Demo", ""},
      {"Say \"Hi\"", "Demo Folder",
       "The shortcut \"Say \"Hi\"\" is left out: the character '\"' is not allowed in a name"},
      {"Tab\tName", "Demo Folder",
       "The shortcut \"Tab\tName\" is left out: a control character (code 9) is not allowed in a name"},
      {"Esc\x1b[2J", "Demo Folder",
       "The shortcut \"Esc\x1b[2J\" is left out: a control character (code 27) is not allowed in a name"},
      {"..\\..\\..\\escape", "Demo Folder",
       "The shortcut \"..\\..\\..\\escape\" is left out: the character '\\' is not allowed in a name"},
  };
  // A program folder Windows would refuse stops the run before it makes anything.
  const Case refusedFolder = {"Demo", "..\\..\\..",
                              "Cannot use \"..\\..\\..\" as the program folder: \"..\" stands for the parent folder, "
                              "not for a name."};
  SetMenuMode(MenuMode::Always);
  SetIconConverter(std::make_unique<OnePixelIcons>());
  {
    TempHost fresh;
    ScopedHome freshHome;
    RecordingHost installer;
    installer.programFolder = refusedFolder.folder;
    PutTemp("install.cfg", "[Directories]\r\nInstall=<INSTALLDIR>~\r\n[Desktop]\r\nDemo=Demo~<INSTALLDIR>demo.exe\r\n");
    config = ReadSetupConfigFile(Temp("install.cfg"));
    const std::set<std::string> before = Tree();
    ScriptedUi answers;
    try {
      RunInstallation(installer, config, folders, answers);
      ADD_FAILURE() << "the program folder was taken";
    } catch (const ERefusedChoice& e) {
      EXPECT_EQ(std::string(e.what()), refusedFolder.refusal);
    }
    EXPECT_EQ(Tree(), before);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " in \"" + c.folder + "\"");
    TempHost fresh;
    ScopedHome freshHome;
    RecordingHost installer;
    installer.programFolder = c.folder;
    const std::set<std::string> before = Tree();
    PutTemp("install.cfg",
            "[Directories]\r\nInstall=<INSTALLDIR>~\r\n[Files]\r\nFile #0=D:\\demo.exe~<INSTALLDIR>\r\n"
            "[Desktop]\r\nDemo=" +
                c.name + "~<INSTALLDIR>demo.exe~X~X~<INSTALLDIR>demo.exe\r\n");
    PutTemp("demo.exe", "MZ");
    PutTemp("install.exe", "MZ installer");
    config = ReadSetupConfigFile(Temp("install.cfg"));
    ScriptedUi answers;
    RunInstallation(installer, config, folders, answers);

    const std::vector<std::string> texts = answers.Texts();
    const std::set<std::string> installed = Tree();
    const bool made = std::any_of(installed.begin(), installed.end(), [](const std::string& f) {
      return f.size() > 4 && f.compare(f.size() - 4, 4, ".lnk") == 0;
    });
    if (!c.refusal.empty()) {
      EXPECT_EQ(texts, Strings{c.refusal});
      EXPECT_FALSE(made);
      EXPECT_EQ(prefix.ReadFile(Log()).find("[Name]"), std::string::npos);
      continue;
    }
    EXPECT_TRUE(made);
    ASSERT_FALSE(fs::FilesInTree("Z:" + freshHome.Path() + "/.local/share/icons").empty());
    EXPECT_TRUE(Uninstall());
    EXPECT_EQ(Tree(), before);
    for (const char* folder : {"/.local/share/icons", "/.local/share/applications", "/.config/menus"})
      EXPECT_EQ(fs::FilesInTree("Z:" + freshHome.Path() + folder), Strings{}) << folder;
  }
  SetIconConverter(nullptr);
  SetMenuMode(MenuMode::Automatic);
}
#endif

// Windows drops the dots and spaces that end a name: a key that names a
// shell folder so names the shell folder itself, which stays.
TEST_F(UninstallTest, ShellFoldersStayWhateverDotsOrSpacesEndTheirNames) {
  Install();
  IniFile log(Log());
  for (const char* key : {"C:\\WINDOWS\\Start Menu\\Programs.", "C:\\WINDOWS\\Start Menu\\Programs ",
                          "C:\\WINDOWS\\Start Menu\\Programs. .", "C:\\WINDOWS\\Start Menu.\\Programs"})
    log.WriteString("Folders", key, "");

  EXPECT_TRUE(Uninstall());

  for (const char* folder : {"C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu", "C:\\WINDOWS\\Start Menu\\Programs"})
    EXPECT_TRUE(fs::DirectoryExists(folder)) << folder;
}

TEST_F(UninstallTest, KeysBeyondTheLimitAreRefused) {
  Install();
  std::string text = prefix.ReadFile(Log());
  std::string keys;
  const size_t count = kMaxUninstallKeys + 5;
  for (size_t i = 0; i < count; ++i) keys += "C:\\Program Files\\Demo\\Data\\f" + std::to_string(i) + ".txt=\r\n";
  text.insert(text.find("[Name]"), keys);
  prefix.WriteFile(Log(), text);

  const UninstallPlan plan = PlanUninstall(Log());

  // The log's own 6 keys and the first ones added are read; the last 11 are refused.
  ASSERT_EQ(plan.Refused.size(), 11u);
  for (size_t i = 0; i < plan.Refused.size(); ++i) {
    EXPECT_EQ(plan.Refused[i].Key, "C:\\Program Files\\Demo\\Data\\f" + std::to_string(count - 11 + i) + ".txt");
    EXPECT_EQ(plan.Refused[i].Reason, "more entries than one install writes (the first 10000 were read)");
  }
  EXPECT_EQ(plan.Missing.size(), kMaxUninstallKeys - 6);
}

#ifndef _WIN32  // host names the code page cannot hold
// A name in install.cfg or in the log never stands for a user's file whose
// name the code page cannot hold ("??.txt" for "日記.txt" in Windows-1252),
// nor for one whose two-byte character differs only in its second byte
// (83 61, ヂ.txt, for ア.txt in code page 932).
TEST_F(UninstallTest, NamesThatAliasUserFilesRemoveNothingOfTheirs) {
  const struct {
    const char* page;
    const char* listed;    // in install.cfg (to the install folder) and in the log (in Data)
    const char* userFile;  // UTF-8, in the install folder and in Data
  } cases[] = {
      {"1252", "??.txt", "\u65e5\u8a18.txt"},
      {"1252", "???????.txt", "\u0414\u043d\u0435\u0432\u043d\u0438\u043a.txt"},
      {"932", "\x83\x61.txt", "\u30a2.txt"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.listed);
    SetCodePage(c.page);
    const std::string game = "C:\\Game" + std::to_string(++n);
    prefix.WriteFile(game + "\\install.cfg", std::string("[Directories]\r\nI=<INSTALLDIR>~\r\nD=<SUB1>~Data\r\n") +
                                                 "[Files]\r\nF0=" + c.listed +
                                                 "~<INSTALLDIR>\r\nF1=game.exe~<INSTALLDIR>\r\n");
    prefix.WriteFile(game + "\\uninstall.cfg",
                     "[UNINS]\r\n" + game + "\\*.*=\r\n" + game + "\\Data\\" + c.listed + "=\r\n");
    prefix.WriteFile(game + "\\game.exe", "x");
    prefix.WriteFile(game + "\\Data\\level.dat", "x");
    const std::string host = prefix.Host(game);
    for (const std::string& folder : {host, host + "/Data"}) WriteHostFile(folder + "/" + c.userFile, "the user's");

    const UninstallPlan plan = PlanUninstall(game + "\\uninstall.cfg");

    EXPECT_EQ(plan.Files, (Strings{game + "\\game.exe", game + "\\install.cfg", game + "\\uninstall.cfg"}));
    EXPECT_TRUE(ExecuteUninstall(plan, {}));
    for (const std::string& folder : {host, host + "/Data"})
      EXPECT_EQ(ReadHostFile(folder + "/" + c.userFile), "the user's") << folder;
  }
  SetCodePage("1252");
}
#endif

TEST_F(UninstallTest, ALogThatCannotBeReadIsAnError) {
  EXPECT_THROW(FindUninstallLog("C:\\Program Files\\Nothing"), EUninstallLog);
  prefix.WriteFile("C:\\Big\\uninstall.cfg", std::string(kMaxUninstallLogBytes + 1, ';'));
  EXPECT_THROW(PlanUninstall("C:\\Big\\uninstall.cfg"), EUninstallLog);
}

}  // namespace
}  // namespace wux::test
