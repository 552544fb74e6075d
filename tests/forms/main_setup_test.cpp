// The main screen: run folders, the configuration applied to the screens,
// the layout, emptying the temporary folder, the icon double-click and the
// end of a run.

#include <gtest/gtest.h>

#include "forms/colors.h"
#include "forms/forms_fixture.h"
#include "platform/file_system.h"

namespace wux::test {
namespace {

// Uses the shared forms fixture as it is; each test writes its own configuration and drives the
// screens through App().
class MainSetupTest : public FormsTest {};

// With the fixture's current folder and Windows folder, the start folder keeps a trailing
// backslash, the system drive is the root of the Windows folder, and the temporary folder must
// exist before FormShow.
TEST_F(MainSetupTest, FoldersFromTheCurrentFolderAndTheWindowsFolder) {
  TMainSetup& main = App().MainSetup();
  EXPECT_EQ(main.StartDir, "C:\\SETUP\\");
  EXPECT_EQ(main.SysDrive, "C:\\");
  EXPECT_EQ(main.TempDir, "C:\\WINDOWS\\Temp\\q");
  EXPECT_TRUE(fs::DirectoryExists(main.TempDir));
}

// Drive A maps to a host folder. Started from its root, the start folder already ends in a
// backslash and must not gain a second one.
TEST_F(MainSetupTest, StartedFromADriveRootKeepsOneBackslash) {
  fs::ForceDirectories("C:\\FLOPPY");
  Host().drives['A'] = host.Host("C:\\FLOPPY");
  fs::SetCurrentDir("A:\\");
  EXPECT_EQ(App().MainSetup().StartDir, "A:\\");
}

// With no configuration written, FormShow keeps every design value. The form colour equals the
// gradient's start colour, and the timer is left running.
TEST_F(MainSetupTest, DesignValuesWithoutConfiguration) {
  TMainSetup& main = App().MainSetup();
  main.FormShow();
  EXPECT_EQ(main.Caption, "WUX 32Bit Installer");
  EXPECT_EQ(main.MainScreen.StartColor, clBlueColor);
  EXPECT_EQ(main.MainScreen.EndColor, clBlackColor);
  EXPECT_EQ(main.Color, clBlueColor);
  EXPECT_EQ(main.Setup_Header.Caption, "WUX - Tidal Setup Forge 32Bit");
  EXPECT_EQ(main.Setup_Header.Font, (TFont{"Impact", 35, clBlackColor}));
  EXPECT_EQ(main.Setup_Header.ShadowColor, clWhiteColor);
  EXPECT_EQ(main.Setup_Header.ShadowSize, 2);
  EXPECT_EQ(main.Setup_Header2.Caption, kBuiltInHeader2);
  EXPECT_EQ(main.Setup_Header2.Font, (TFont{"Times New Roman", 13, clBlackColor}));
  EXPECT_EQ(main.Setup_Header2.ShadowSize, 1);
  EXPECT_EQ(main.Setup_Copyright.Caption, kCopyrightLine);
  EXPECT_EQ(main.Config.FolderName, "Accessories");
  EXPECT_TRUE(main.Timer1.Enabled);
}

TEST_F(MainSetupTest, ConfigurationAppliedToTheScreen) {
  // Section and key names match in any letter case, and colours are read in 0x, $ and decimal
  // forms.
  WriteConfig(
      "[setup - main]\r\nDither From=0xFF\r\nDither To=$00FF00\r\nheader=Demo Setup\r\nHeader Font Name=Arial\r\n"
      "Header Font Size=20\r\nHeader Font Color=255\r\nHeader Font Shadow=0\r\nHeader2=Second line\r\n"
      "Header2 Font Name=Courier New\r\nHeader2 Font Size=12\r\nHeader2 Font Color=0xFF0000\r\nHeader2 Font "
      "Shadow=0x808080\r\n");
  TMainSetup& main = App().MainSetup();
  main.FormShow();
  EXPECT_EQ(main.MainScreen.StartColor, 0xFF);
  EXPECT_EQ(main.MainScreen.EndColor, 0x00FF00);
  // The form colour follows the gradient's start colour.
  EXPECT_EQ(main.Color, 0xFF);
  EXPECT_EQ(main.Setup_Header.Caption, "Demo Setup");
  // Font sizes become pixel heights: 20 is laid out as 27 here, and Header2's 12 as 16.
  EXPECT_EQ(main.Setup_Header.Font, (TFont{"Arial", 27, 255}));
  // Shadow=0 sets the shadow colour to 0 instead of keeping the design white.
  EXPECT_EQ(main.Setup_Header.ShadowColor, 0);
  EXPECT_EQ(main.Setup_Header2.Caption, "Second line");
  EXPECT_EQ(main.Setup_Header2.Font, (TFont{"Courier New", 16, 0xFF0000}));
  EXPECT_EQ(main.Setup_Header2.ShadowColor, 0x808080);
  EXPECT_EQ(main.Setup_Copyright.Caption, kCopyrightLine);
}

// 0x with no digits does not convert, so the start colour keeps the design blue instead of
// becoming 0.
TEST_F(MainSetupTest, ColourThatDoesNotConvertKeepsTheGradient) {
  WriteConfig("[Setup - Main]\r\nDither From=0x\r\n");
  App().MainSetup().FormShow();
  EXPECT_EQ(App().MainSetup().MainScreen.StartColor, clBlueColor);
}

struct FooterCase {
  const char* header;
  const char* header2;
  bool credit;
};

class FooterRule : public FormsTest, public ::testing::WithParamInterface<FooterCase> {};

TEST_P(FooterRule, BoxOfficeInEitherHeaderSwitchesTheFooter) {
  const FooterCase c = GetParam();
  WriteConfig(std::string("[Setup - Main]\r\nHeader=") + c.header + "\r\nHeader2=" + c.header2 + "\r\n");
  App().MainSetup().FormShow();
  EXPECT_EQ(App().MainSetup().Setup_Copyright.Caption, c.credit ? kCreditLine : kCopyrightLine);
}

// The match ignores letter case and needs boxoffice written as one word, in either header; Box
// Office with a space does not count.
INSTANTIATE_TEST_SUITE_P(Cases, FooterRule,
                         ::testing::Values(FooterCase{"Welcome to boxoffice setup", "x", true},
                                           FooterCase{"Demo", "BoxOffice Ltd", true},
                                           FooterCase{"Box Office", "Demo", false}, FooterCase{"Demo", "Demo", false}));

// On a 1024 by 768 screen, the screen panel fills the form and the icon sits 48 pixels in from the
// right edge. The footer spans the width 10 pixels above the bottom, and the second header starts
// 2 pixels below the first.
TEST_F(MainSetupTest, LayoutFollowsTheScreenAndTheConfiguredHeader) {
  WriteConfig("[Setup - Main]\r\nHeader Font Size=40\r\n");
  front.screen = {1024, 768};
  TMainSetup& main = App().MainSetup();
  main.FormShow();
  main.SetBounds(0, 0, 1024, 768);
  EXPECT_EQ(main.MainScreen.Width, 1024);
  EXPECT_EQ(main.MainScreen.Height, 768);
  EXPECT_EQ(main.Image1.Left, 1024 - 48);
  EXPECT_EQ(main.Image1.Top, 8);
  EXPECT_EQ(main.Setup_Copyright.Left, 0);
  EXPECT_EQ(main.Setup_Copyright.Width, 1024);
  EXPECT_EQ(main.Setup_Copyright.Top, 768 - main.Setup_Copyright.Height - 10);
  EXPECT_EQ(main.Setup_Header.Top, 1);
  EXPECT_EQ(main.Setup_Header.Left, 8);
  EXPECT_EQ(main.Setup_Header2.Left, 18);
  // The header height is its caption measured in its configured font plus 2, so the expectation is
  // computed the same way, not fixed.
  const int headerHeight = front.MeasureText(main.Setup_Header.Font, main.Setup_Header.Caption).height + 2;
  EXPECT_EQ(main.Setup_Header.Height, headerHeight);
  EXPECT_EQ(main.Setup_Header2.Top, 1 + headerHeight + 2);
}

// A header font size of 0 asks for the default height, as a font of height
// 0 does on Windows: the header is drawn and laid out in that height.
TEST_F(MainSetupTest, HeaderFontSizeZeroIsTheDefaultHeight) {
  const struct {
    const char* size;
    // 26 and -26 both draw 35 pixels high, so the sign of the size does not change the height.
    int drawn;  // pixels
  } cases[] = {{"0", TFont::kDefaultHeight}, {"26", 35}, {"-26", 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    WriteConfig(std::string("[Setup - Main]\r\nHeader Font Size=") + c.size + "\r\n");
    TMainSetup& main = App().MainSetup();
    main.FormShow();
    EXPECT_EQ(main.Setup_Header.Font.PixelHeight(), c.drawn);
    // Layout must use the drawn height, so the expected height is measured with a font of exactly
    // that height.
    const TFont drawn{"Impact", c.drawn, clBlackColor};
    EXPECT_EQ(main.Setup_Header.Height, front.MeasureText(drawn, main.Setup_Header.Caption).height + 2);
  }
}

// With no subfolders, the temporary folder is removed whole. With a subfolder, only its own files
// go, and the subfolder, its contents and the folder stay.
TEST_F(MainSetupTest, CleanTempFolderDeletesFilesAndKeepsSubFolders) {
  TMainSetup& main = App().MainSetup();
  host.WriteFile(main.TempDir + "\\old.txt", "x");
  host.WriteFile(main.TempDir + "\\other.dat", "y");
  main.CleanTempFolder();
  EXPECT_FALSE(fs::DirectoryExists(main.TempDir));

  host.WriteFile(main.TempDir + "\\old.txt", "x");
  host.WriteFile(main.TempDir + "\\SUB\\kept.txt", "z");
  main.CleanTempFolder();
  EXPECT_FALSE(fs::FileExists(main.TempDir + "\\old.txt"));
  EXPECT_TRUE(fs::FileExists(main.TempDir + "\\SUB\\kept.txt"));
  EXPECT_TRUE(fs::DirectoryExists(main.TempDir));
}

// FormShow empties the temporary folder, so files left by an earlier run are gone once the main
// screen shows.
TEST_F(MainSetupTest, ShowingTheScreenEmptiesAnEarlierRunsTemporaryFolder) {
  TMainSetup& main = App().MainSetup();
  host.WriteFile(main.TempDir + "\\left-over.txt", "x");
  main.FormShow();
  EXPECT_FALSE(fs::FileExists(main.TempDir + "\\left-over.txt"));
}

// The double-click runs at the main screen's first wait, before the wizard appears. The run ends
// with no prompt and no other wait, unchecks the preset restart, removes the temporary folder,
// requests no restart and terminates.
TEST_F(MainSetupTest, IconDoubleClickBeforeTheTimerEndsTheRun) {
  StandardSet(kLicence);
  front.Then<TMainSetup>([](TMainSetup& m) { m.Image1DblClick(); });
  Run();
  EXPECT_TRUE(ui.Prompts().empty());
  EXPECT_EQ(front.waits, (std::vector<std::string>{"MainSetup"}));
  EXPECT_FALSE(App().WUX().reboot.Checked);
  EXPECT_FALSE(fs::DirectoryExists(App().MainSetup().TempDir));
  EXPECT_TRUE(restarts->empty());
  EXPECT_TRUE(ui.Terminated());
}

// Checks, when the restart is asked for, that the temporary folder is gone.
class CheckingRestart : public RestartService {
public:
  // Holds a reference to the caller's vector, which must outlive the service; each restart request
  // appends one entry.
  explicit CheckingRestart(std::vector<bool>& tempGone) : tempGone_(tempGone) {}
  // Records whether the temporary folder is already gone when the restart is requested, and
  // reports success with an empty message.
  RestartOutcome Restart(uint32_t) override {
    tempGone_.push_back(!fs::DirectoryExists("C:\\WINDOWS\\Temp\\q"));
    return {true, ""};
  }

private:
  std::vector<bool>& tempGone_;
};

TEST_F(MainSetupTest, FinishedWithRebootEmptiesTheTemporaryFolderThenRestarts) {
  StandardSet(kLicence);
  std::vector<bool> tempGone;
  // The swapped-in service reports into tempGone; the saved one is put back after Run so later
  // tests get the fixture's service again.
  auto saved = ExchangeRestartService(std::make_unique<CheckingRestart>(tempGone));
  front.Then<TWUX>([](TWUX& w) { w.nextClick(); });
  front.Then<TWUX>([](TWUX& w) { w.acceptClick(); });
  front.Then<TWUX>([](TWUX& w) { w.nextClick(); });
  front.Then<TWUX>([](TWUX& w) { w.nextClick(); });
  // An ASSERT here only returns from this lambda; the checks after Run still judge the outcome.
  front.Then<TWUX>([](TWUX& w) {
    ASSERT_EQ(w.Notebook1.PageIndex, 5);
    ASSERT_TRUE(w.reboot.Checked);
    w.installClick();
  });
  Run();
  ExchangeRestartService(std::move(saved));
  // No step may be left over: each one ran at a wait of the wizard.
  EXPECT_EQ(front.Pending(), 0u);
  EXPECT_TRUE(App().WUX().InstallFinished);
  // Exactly one restart was requested, and the temporary folder was already gone at that moment.
  EXPECT_EQ(tempGone, std::vector<bool>{true});
  EXPECT_EQ(host.ReadFile("C:\\Program Files\\Demo\\README.TXT"), "Read me first.\r\n");
  EXPECT_TRUE(fs::FileExists("C:\\Program Files\\Demo\\uninstall.cfg"));
  EXPECT_TRUE(launcher.Requests().empty());
}

// Every way a run can end before the install run: nothing is installed, so
// Windows is never restarted, although the restart option is preset.
struct EarlyEnd {
  // Used as the generated test name and when the parameter is printed.
  const char* name;
  // Queues answers or steps before Run. The third argument fetches the expansion form only when
  // called, since that form may not exist yet.
  std::function<void(TestUi&, ScriptedFrontEnd&, std::function<TUnzip*()>)> script;
};

// Lets a failure name the way the run ended instead of printing the raw parameter bytes.
void PrintTo(const EarlyEnd& end, std::ostream* out) { *out << end.name; }

class EarlyEndTest : public FormsTest, public ::testing::WithParamInterface<EarlyEnd> {};

// However the run ends, the install never starts, the program folder is never created and no
// restart is requested.
TEST_P(EarlyEndTest, NeverRestarts) {
  StandardSet(kLicence);
  GetParam().script(ui, front, [this] { return App().Unzip(); });
  Run();
  EXPECT_FALSE(App().WUX().InstallStarted);
  EXPECT_FALSE(fs::DirectoryExists("C:\\Program Files\\Demo"));
  EXPECT_TRUE(restarts->empty());
}

// In one step at the wizard's first wait, jumps straight to the given page and then acts as the
// close box there.
void CloseWizardOn(ScriptedFrontEnd& front, int page) {
  front.Then<TWUX>([page](TWUX& w) {
    w.ShowPage(page);
    w.CloseRequest();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EarlyEndTest,
    ::testing::Values(
        EarlyEnd{"IconDoubleClick", [](TestUi&, ScriptedFrontEnd& f,
                                       auto) { f.Then<TMainSetup>([](TMainSetup& m) { m.Image1DblClick(); }); }},
        EarlyEnd{"MainScreenClosed", [](TestUi&, ScriptedFrontEnd& f,
                                        auto) { f.Then<TMainSetup>([](TMainSetup& m) { m.CloseRequest(); }); }},
        EarlyEnd{"AbortBeforeTheExpansion",
                 [](TestUi& ui, ScriptedFrontEnd& f, auto) {
                   // The abort answer is queued before the click on the expansion form, for the
                   // prompt that click raises.
                   ui.Queue("abort");
                   f.Then<TUnzip>([](TUnzip& u) { u.FormClick(); });
                 }},
        EarlyEnd{"AbortDuringTheExpansion",
                 [](TestUi& ui, ScriptedFrontEnd&, std::function<TUnzip*()> unzip) {
                   // Runs on every message pump. Once the expansion form exists and shows
                   // README.TXT, it queues abort and clicks the form; the asked flag limits this
                   // to the first time.
                   ui.onProcessMessages = [&ui, unzip, asked = false]() mutable {
                     TUnzip* form = unzip();
                     if (asked || !form || form->Label2.Caption != "README.TXT") return;
                     asked = true;
                     ui.Queue("abort");
                     form->FormClick();
                   };
                 }},
        EarlyEnd{"FailedExpansion",
                 [](TestUi& ui, ScriptedFrontEnd&, auto) {
                   // Removing a volume of the set makes the expansion fail; cancel answers the
                   // prompt the run shows then.
                   fs::DeleteFile(std::string(kSetDir) + "\\wuxsetup.001");
                   ui.Queue("cancel");
                 }},
        EarlyEnd{"WizardCancel",
                 [](TestUi&, ScriptedFrontEnd& f, auto) { f.Then<TWUX>([](TWUX& w) { w.cancelClick(); }); }},
        EarlyEnd{"WizardDecline",
                 [](TestUi&, ScriptedFrontEnd& f, auto) {
                   f.Then<TWUX>([](TWUX& w) { w.nextClick(); });
                   f.Then<TWUX>([](TWUX& w) { w.declineClick(); });
                 }},
        EarlyEnd{"CloseBoxOnPage0", [](TestUi&, ScriptedFrontEnd& f, auto) { CloseWizardOn(f, 0); }},
        EarlyEnd{"CloseBoxOnPage1", [](TestUi&, ScriptedFrontEnd& f, auto) { CloseWizardOn(f, 1); }},
        EarlyEnd{"CloseBoxOnPage2", [](TestUi&, ScriptedFrontEnd& f, auto) { CloseWizardOn(f, 2); }},
        EarlyEnd{"CloseBoxOnPage3", [](TestUi&, ScriptedFrontEnd& f, auto) { CloseWizardOn(f, 3); }},
        EarlyEnd{"CloseBoxOnPage4", [](TestUi&, ScriptedFrontEnd& f, auto) { CloseWizardOn(f, 4); }},
        EarlyEnd{"CloseBoxOnPage5", [](TestUi&, ScriptedFrontEnd& f, auto) { CloseWizardOn(f, 5); }},
        EarlyEnd{"WizardClosedByTheScriptsEnd", [](TestUi&, ScriptedFrontEnd&, auto) {}}),
    [](const ::testing::TestParamInfo<EarlyEnd>& param) { return std::string(param.param.name); });

// An exception thrown in a dispatched handler does not leave Dispatch; it becomes exactly one
// Exception prompt carrying its message.
TEST_F(MainSetupTest, ExceptionInAHandlerGoesToTheDefaultHandler) {
  App().Dispatch([] { throw Exception("Something failed"); });
  ASSERT_EQ(ui.Prompts().size(), 1u);
  EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUi::Kind::Exception);
  EXPECT_EQ(ui.Prompts()[0].text, "Something failed");
}

// 510 pixels are cut into 255 bands of 2, from the start colour to the end colour, and blue to
// black gives blue 128 at band 127. Colour values keep red in the low byte.
TEST(Gradient, TwoHundredFiftyFiveBandsFromTopToBottomColour) {
  const auto bands = GradientBands(clBlueColor, clBlackColor, 510);
  ASSERT_EQ(bands.size(), 255u);
  EXPECT_EQ(bands.front().top, 0);
  EXPECT_EQ(bands.front().bottom, 2);
  EXPECT_EQ(bands.back().bottom, 510);
  EXPECT_EQ(bands.front().color, (Rgb{0, 0, 255}));
  EXPECT_EQ(bands.back().color, (Rgb{0, 0, 0}));
  EXPECT_EQ(bands[127].color, (Rgb{0, 0, 128}));
  EXPECT_EQ(ColorToRgb(0x00336699), (Rgb{0x99, 0x66, 0x33}));
  EXPECT_EQ(ColorToRgb(clBtnFace), (Rgb{0xD4, 0xD0, 0xC8}));
}

}  // namespace
}  // namespace wux::test
