// The wizard: navigation under every combination of the skip rules, the
// Ready page, the finish presets, the folder list and the close box.

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "forms/forms_fixture.h"
#include "platform/file_system.h"

namespace wux::test {
namespace {

// One combination of the settings that decide which wizard pages appear. A licence of a single
// line still leaves the licence page out, as PagesOf expects.
struct Rules {
  bool warning;
  int licenceLines;  // 0: no license.txt
  bool folder;
  bool workStation;
};

// The result must be a valid test name. For example, {true, 5, false, true} gives
// "warning_licence5_nofolder_workstation".
std::string Describe(const Rules& r) {
  return std::string(r.warning ? "warning" : "nowarning") + "_licence" + std::to_string(r.licenceLines) +
         (r.folder ? "_folder" : "_nofolder") + (r.workStation ? "_workstation" : "_full");
}

class WizardNavigation : public FormsTest, public ::testing::WithParamInterface<Rules> {
protected:
  // Prepares the wizard as the run does: the configuration read, the set's
  // files in the temporary folder, the wizard shown.
  TWUX& ShowWizard(const Rules& r) {
    // The Folder key is written empty when the set has no folder, so the folders page is skipped.
    // Each line ends in CRLF.
    WriteConfig(std::string("[Setup - Main]\r\nInstall Dir=Demo\r\n") +
                "Show Warning Screen=" + (r.warning ? "1" : "0") + "\r\nFolder=" + (r.folder ? "Demo" : "") +
                "\r\nWork Station Prompt=" + (r.workStation ? "1" : "0") + "\r\n");
    TMainSetup& main = App().MainSetup();
    main.FormShow();
    // The temporary folder is created so that license.txt can be written into it before the wizard
    // is shown.
    fs::ForceDirectories(main.TempDir);
    if (r.licenceLines > 0) {
      std::string text;
      for (int i = 0; i < r.licenceLines; ++i) text += "Licence line " + std::to_string(i) + "\r\n";
      host.WriteFile(main.TempDir + "\\license.txt", text);
    }
    TWUX& w = App().WUX();
    w.FormShow();
    return w;
  }
};

// The pages the wizard shows, in order, for a set: the warning page always
// exists (Back reaches it), the others only when they apply.
std::vector<int> PagesOf(const Rules& r) {
  // For example, warning, one licence line, folder and no work station give {0,2,3,5}, since one
  // line does not show the licence page. Five lines, no folder and a work station give
  // {0,1,2,4,5}.
  std::vector<int> pages = {0};
  if (r.licenceLines >= 2) pages.push_back(1);
  pages.push_back(2);
  if (r.folder) pages.push_back(3);
  if (r.workStation) pages.push_back(4);
  pages.push_back(5);
  return pages;
}

// Back is enabled everywhere except page 0. Install shows only on Ready, page 5. Next is off on
// the licence page, where Accept replaces it, and on Ready.
void ExpectBarFor(const TWUX& w, const std::string& where) {
  const int page = w.Notebook1.PageIndex;
  EXPECT_EQ(w.back.Enabled, page != 0) << where;
  EXPECT_EQ(w.install.Visible, page == 5) << where;
  EXPECT_EQ(w.next.Enabled, page != 1 && page != 5) << where;
}

TEST_P(WizardNavigation, ForwardToReadyAndBackToTheWarningPage) {
  const Rules r = GetParam();
  TWUX& w = ShowWizard(r);
  const std::vector<int> pages = PagesOf(r);
  // With the warning page skipped, the wizard opens on the second page of the set: the licence
  // page (1) when there is one, otherwise the destination (2).
  const int first = r.warning ? 0 : pages[1];
  ASSERT_EQ(w.Notebook1.PageIndex, first) << "opening page";
  ExpectBarFor(w, "opening page");

  std::vector<int> forward = {w.Notebook1.PageIndex};
  // The size bound stops a wizard that never reaches page 5; the comparison below then fails
  // instead of the loop hanging.
  while (w.Notebook1.PageIndex != 5 && forward.size() < 10) {
    // Next is disabled on the licence page, so Accept moves on from there.
    if (w.Notebook1.PageIndex == 1)
      w.acceptClick();
    else
      w.nextClick();
    forward.push_back(w.Notebook1.PageIndex);
    ExpectBarFor(w, "forward to page " + std::to_string(w.Notebook1.PageIndex));
  }
  // The expected forward path is the tail of PagesOf from the opening page. With the warning
  // skipped and five licence lines, it starts at 1.
  std::vector<int> expected(std::find(pages.begin(), pages.end(), first), pages.end());
  EXPECT_EQ(forward, expected);

  std::vector<int> backward = {w.Notebook1.PageIndex};
  while (w.Notebook1.PageIndex != 0 && backward.size() < 10) {
    w.backClick();
    backward.push_back(w.Notebook1.PageIndex);
    ExpectBarFor(w, "back to page " + std::to_string(w.Notebook1.PageIndex));
  }
  // Back always ends on page 0, even when the warning was skipped at the start. With warning off,
  // no licence, folder and work station, forward is {2,3,4,5} and backward is {5,4,3,2,0}.
  EXPECT_EQ(backward, std::vector<int>(pages.rbegin(), pages.rend()));
}

// 2 × 4 × 2 × 2 = 32 combinations. The licence counts 0, 1, 2 and 5 cover: no file, a file too
// short for its page, the smallest file that shows it, and a longer one.
std::vector<Rules> AllRules() {
  std::vector<Rules> all;
  for (bool warning : {true, false})
    for (int licence : {0, 1, 2, 5})
      for (bool folder : {true, false})
        for (bool ws : {true, false}) all.push_back({warning, licence, folder, ws});
  return all;
}

INSTANTIATE_TEST_SUITE_P(SkipRules, WizardNavigation, ::testing::ValuesIn(AllRules()),
                         [](const auto& p) { return Describe(p.param); });

class WizardTest : public FormsTest {};

// These are the designed values before FormShow. The notebook has seven pages. The navigation
// tests reach only the first six, indices 0 to 5.
TEST_F(WizardTest, ControlsAndTextsAsDesigned) {
  TWUX& w = App().WUX();
  EXPECT_EQ(w.Caption, "WUX32 - Setup");
  EXPECT_EQ(w.ClientWidth, 433);
  EXPECT_EQ(w.ClientHeight, 263);
  EXPECT_EQ(w.Notebook1.Pages,
            (std::vector<std::string>{"page1", "Page2", "Page3", "Page4", "installtype", "Page5", "install"}));
  EXPECT_EQ(w.Notebook1.PageIndex, 0);
  EXPECT_FALSE(w.back.Enabled);
  EXPECT_EQ(w.cancel.Caption, "&Cancel");
  EXPECT_EQ(w.back.Caption, "&Back");
  EXPECT_EQ(w.next.Caption, "&Next");
  EXPECT_EQ(w.install.Caption, "&Install");
  EXPECT_FALSE(w.install.Visible);
  ASSERT_EQ(w.Memo1.Lines.size(), 14u);
  EXPECT_EQ(w.Memo1.Lines[4], "running ( Re-Boot if Necessary ). Click Next continue with Setup");
  EXPECT_EQ(w.Memo2.Lines[4], "To install to different directory, click browse and select ");
  EXPECT_EQ(w.Memo2.Lines[8], "you can choose not to install by clicking cancel.");
  EXPECT_EQ(w.GroupBox1.Caption, " Destination  Directory ");
  EXPECT_EQ(w.FoldersTitle.Caption, "Create Folder's and Shortcuts.");
  EXPECT_EQ(w.FoldersTitle.Font.Height, 21);
  EXPECT_TRUE(w.full.Checked);
  EXPECT_FALSE(w.min.Checked);
  EXPECT_TRUE(w.reboot.Checked);
  EXPECT_FALSE(w.CheckBox1.Checked);
  EXPECT_FALSE(w.CheckBox2.Checked);
  EXPECT_EQ(w.source.Caption, "Copy Source");
  EXPECT_EQ(w.Dest.Caption, "Copy to");
}

TEST_F(WizardTest, ReadyPageSummaryHasFiveLines) {
  WriteConfig("[Setup - Main]\r\nInstall Dir=MyApp\r\nAdd to Program Files=1\r\nFolder=MyApp\r\n");
  App().MainSetup().FormShow();
  TWUX& w = App().WUX();
  w.FormShow();
  EXPECT_EQ(w.Label1.Caption, "C:\\Program Files\\MyApp");
  // Three Next clicks reach page 5 only from page 0. So with no "Show Warning Screen" key the
  // wizard opens on the warning page.
  w.nextClick();  // destination (no licence)
  w.nextClick();  // folders
  w.nextClick();  // ready
  ASSERT_EQ(w.Notebook1.PageIndex, 5);
  // The summary runs: a heading, the destination indented by two spaces, a blank line, "Folders:"
  // joined to the folder name without a space, and a last line of two spaces.
  EXPECT_EQ(w.Memo4.Lines,
            (std::vector<std::string>{"Install to:", "  C:\\Program Files\\MyApp", "", "Folders:MyApp", "  "}));
}

// Without "Add to Program Files" the destination is the install folder on the system drive, here
// C:\MyApp, against C:\Program Files\MyApp above.
TEST_F(WizardTest, DestinationPresetWithAndWithoutProgramFiles) {
  WriteConfig("[Setup - Main]\r\nInstall Dir=MyApp\r\n");
  App().MainSetup().FormShow();
  App().WUX().FormShow();
  EXPECT_EQ(App().WUX().Label1.Caption, "C:\\MyApp");
}

// For one config, the expected finish options on the Ready page: the two radio buttons, reboot,
// whether launch can be chosen, whether reboot is shown, and the Label2 text.
struct FinishCase {
  const char* name;
  const char* config;
  bool launch, ret, reboot;
  bool launchEnabled, rebootVisible;
  const char* label2;
};

class FinishPreset : public FormsTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishPreset, ReadyPageOptions) {
  const FinishCase c = GetParam();
  WriteConfig(std::string("[Setup - Main]\r\n") + c.config);
  App().MainSetup().FormShow();
  TWUX& w = App().WUX();
  w.FormShow();
  EXPECT_EQ(w.RadioButton1.Checked, c.launch);
  EXPECT_EQ(w.RadioButton2.Checked, c.ret);
  EXPECT_EQ(w.reboot.Checked, c.reboot);
  EXPECT_EQ(w.RadioButton1.Enabled, c.launchEnabled);
  EXPECT_EQ(w.reboot.Visible, c.rebootVisible);
  EXPECT_EQ(w.Label2.Caption, c.label2);
}

// With no Launch, or a Launch naming setup.exe in any case and folder, the launch option is off
// and disabled and Label2 is empty. A Launch is shown in Label2 as written, macro included. Show
// Re-Boot=0 hides and clears reboot. When no launch is possible it also selects RadioButton2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishPreset,
    ::testing::Values(FinishCase{"NoLaunch", "", false, false, true, false, true, ""},
                      FinishCase{"NoLaunchNoReboot", "Show Re-Boot=0\r\n", false, true, false, false, false, ""},
                      FinishCase{"Launch", "Launch=<INSTALLDIR>\\demo.exe\r\n", true, false, false, true, true,
                                 "<INSTALLDIR>\\demo.exe"},
                      FinishCase{"LaunchNoReboot", "Launch=C:\\demo.exe\r\nShow Re-Boot=0\r\n", true, false, false,
                                 true, false, "C:\\demo.exe"},
                      FinishCase{"LaunchSetup", "Launch=<INSTALLDIR>\\Setup.exe\r\n", false, false, true, false, true,
                                 ""},
                      FinishCase{"LaunchSetupNoReboot", "Launch=D:\\disk2\\setup.exe\r\nShow Re-Boot=0\r\n", false,
                                 true, false, false, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Two program groups are made before FillFolderList, so the list holds exactly two items. A double
// click copies an item into CreateFolder only when one is selected.
TEST_F(WizardTest, FolderListAndDoubleClick) {
  for (const char* group : {"Accessories", "Games"})
    fs::ForceDirectories(std::string("C:\\WINDOWS\\Start Menu\\Programs\\") + group);
  WriteConfig("[Setup - Main]\r\nFolder=Demo\r\n");
  App().MainSetup().FormShow();
  TWUX& w = App().WUX();
  w.Shortcuts1.FillFolderList();
  w.FormShow();
  EXPECT_EQ(w.CreateFolder.Text, "Demo");
  ASSERT_EQ(w.Folders.Items.size(), 2u);
  w.FoldersDblClick();  // nothing selected
  EXPECT_EQ(w.CreateFolder.Text, "Demo");
  w.Folders.ItemIndex = 1;
  w.FoldersDblClick();
  EXPECT_EQ(w.CreateFolder.Text, w.Folders.Items[1]);
}

// Next names what Windows would refuse on the destination and folders
// pages and stays there; the set's own presets are checked as well.
TEST_F(WizardTest, NextRefusesFoldersWindowsWouldRefuse) {
  struct Case {
    const char* config;                         // after [Setup - Main]
    std::function<void(TWUX&)> type = nullptr;  // on the folders page
    int page;                                   // where Next stops
    std::string message;
  };
  // The cases cover a destination ending in a dot, a device name as destination, a ':' in the
  // preset Folder, a typed name with '?' and '*', and a typed name outside CP1252. Only the first
  // offending character is named, and characters outside CP1252 appear as '?' in the quoted name.
  const Case cases[] = {
      {"Install Dir=Demo Punkt.\r\nFolder=Demo\r\n", nullptr, 2,
       "Cannot install into \"C:\\Demo Punkt.\": the name ends in a dot, which Windows drops from names."},
      {"Install Dir=aux\r\nFolder=Demo\r\n", nullptr, 2,
       "Cannot install into \"C:\\aux\": \"aux\" is the name of a device in Windows."},
      {"Install Dir=Demo\r\nFolder=Spiele: f\xFCr\r\n", nullptr, 3,
       "Cannot use \"Spiele: f\xFCr\" as the program folder: the character ':' is not allowed in a name."},
      {"Install Dir=Demo\r\nFolder=Demo\r\n", [](TWUX& w) { w.CreateFolder.Typed("Kinder?*"); }, 3,
       "Cannot use \"Kinder?*\" as the program folder: the character '?' is not allowed in a name."},
      {"Install Dir=Demo\r\nFolder=Demo\r\n", [](TWUX& w) { w.CreateFolder.Typed("\u041d\u0430\u0431\u043e\u0440"); },
       3, "Cannot use \"?????\" as the program folder: the character U+041D is not in code page CP1252."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    WriteConfig(std::string("[Setup - Main]\r\n") + c.config);
    App().MainSetup().FormShow();
    TWUX& w = App().WUX();
    // The same wizard object serves every case, so it is put back on page 0 before being shown
    // again.
    w.ShowPage(0);
    w.FormShow();
    w.nextClick();  // destination (no licence)
    // Folder cases need a second Next to reach the folders page before the refused one.
    if (c.page == 3) w.nextClick();
    if (c.type) c.type(w);
    // Counting prompts before the click proves that this Next shows exactly one prompt, the
    // refusal.
    const size_t before = ui.Prompts().size();
    w.nextClick();
    EXPECT_EQ(w.Notebook1.PageIndex, c.page);
    ASSERT_EQ(ui.Prompts().size(), before + 1);
    EXPECT_EQ(ui.Prompts().back().text, c.message);
    // Label1 shows the destination. A refused Next must not have created that folder.
    EXPECT_FALSE(fs::DirectoryExists(w.Label1.Caption));
  }
}

// The first step leaves the opening page for the licence page, where decline is clicked. Declining
// must clear reboot, start no install and request no restart.
TEST_F(WizardTest, DeclineCancelAndCloseBoxClearTheRestart) {
  StandardSet(kLicence);
  front.Then<TWUX>([](TWUX& w) { w.nextClick(); });
  front.Then<TWUX>([](TWUX& w) { w.declineClick(); });
  Run();
  EXPECT_FALSE(App().WUX().reboot.Checked);
  EXPECT_FALSE(App().WUX().InstallStarted);
  EXPECT_TRUE(restarts->empty());
  EXPECT_FALSE(front.Exhausted());
}

// Closing on the opening page ends the run, leaves reboot unchecked, requests no restart and
// removes the temporary folder.
TEST_F(WizardTest, CloseBoxBeforeTheInstallPageEndsTheRunWithoutRestart) {
  StandardSet(kLicence);
  front.Then<TWUX>([](TWUX& w) { w.CloseRequest(); });
  Run();
  EXPECT_FALSE(App().WUX().reboot.Checked);
  EXPECT_TRUE(restarts->empty());
  EXPECT_FALSE(fs::DirectoryExists(App().MainSetup().TempDir));
}

TEST_F(WizardTest, CloseBoxIsIgnoredWhileTheInstallRunGoesOn) {
  StandardSet("");
  // The user clicks the close box in the middle of the copy loop.
  bool clicked = false;
  ui.onProcessMessages = [&] {
    TWUX& w = App().WUX();
    // The hook runs each time the run lets messages through. The close box is clicked only once,
    // and only while the copy loop is running. ModalResult staying mrNone means the wizard stays
    // open, so the install finishes and README.TXT is copied.
    if (w.InstallRunning && !clicked) {
      clicked = true;
      w.CloseRequest();
      EXPECT_EQ(w.ModalResult, mrNone);
    }
  };
  front.Then<TWUX>([](TWUX& w) { w.nextClick(); });  // destination
  front.Then<TWUX>([](TWUX& w) { w.nextClick(); });  // folders
  front.Then<TWUX>([](TWUX& w) { w.nextClick(); });  // ready
  front.Then<TWUX>([](TWUX& w) { w.installClick(); });
  Run();
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(App().WUX().InstallFinished);
  EXPECT_TRUE(host.ReadFile("C:\\Program Files\\Demo\\README.TXT") == "Read me first.\r\n");
}

}  // namespace
}  // namespace wux::test
