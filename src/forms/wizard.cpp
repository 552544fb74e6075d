/*
 * Builds the setup wizard's seven pages and its bottom bar, fills them from the main setup's
 * configuration when the form is shown, and moves between pages on Next and Back, skipping pages
 * the configuration does not need. Next and Back both go through StepTo, which resets the bar, and
 * then a switch on the new page that may jump further. On the Ready page PrepareReadyPage swaps
 * Next for Install. installClick copies the folder choices into Shortcuts1 and hands this form to
 * RunInstallation as its host. InstallRunning makes CloseRequest ignore the close box until the
 * run returns, throws or calls CloseWizard.
 */
#include "forms/wizard.h"

#include "forms/main_setup.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "forms/text_lines.h"
#include "install/destination.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"

namespace wux {
namespace {

void Place(TControl& c, int left, int top, int width, int height) { c.SetBounds(left, top, width, height); }

// Makes a flat 75x25 button 3 pixels down in Panel1; `left` is its x offset. Panel1 is 30 high, so
// the button ends 2 pixels above its bottom edge.
TButton BarButton(const char* caption, int left) {
  TButton b;
  b.Caption = caption;
  b.Flat = true;
  b.SetBounds(left, 3, 75, 25);
  return b;
}

}  // namespace

TWUX::TWUX(SetupApplication& app) : TForm(app, "WUX") {
  Caption = "WUX32 - Setup";
  BorderStyle = TBorderStyle::bsToolWindow;
  CloseBox = true;
  // The notebook takes 225 pixels and Panel1 runs from 233 to 263, which fills the 263-pixel
  // client height.
  SetClientSize(433, 263);

  Notebook1.SetBounds(0, 0, 433, 225);
  Notebook1.Pages = {"page1", "Page2", "Page3", "Page4", "installtype", "Page5", "install"};
  Notebook1.PageIndex = 0;
  Notebook1.OnPageChanged = [this] { Notebook1PageChanged(); };

  Panel1.SetBounds(0, 233, 433, 30);
  cancel = BarButton("&Cancel", 4);
  back = BarButton("&Back", 196);
  next = BarButton("&Next", 274);
  install = BarButton("&Install", 354);
  install.Visible = false;
  back.Enabled = false;  // the first page is shown

  // Page 0: warning.
  Place(Image2, 8, 8, 32, 32);
  Place(Memo1, 48, 8, 377, 209);
  Memo1.ReadOnly = true;
  Memo1.Border = false;
  Memo1.WordWrap = false;
  Memo1.Color = clBtnFace;
  Memo1.Lines = {"It is strongly recommended that you exit all windows programs",
                 "before running this Setup program.",
                 "",
                 "Click Cancel to quit Setup and then close any programs you have",
                 "running ( Re-Boot if Necessary ). Click Next continue with Setup",
                 "Program.",
                 "",
                 "",
                 "",
                 "",
                 "",
                 "",
                 "",
                 ""};

  // Page 1: licence.
  Label3.Caption = "Click on Accept to continue with install process. pgdn/pgup to view License information.";
  Label3.WordWrap = true;
  Label3.AutoSize = false;
  Place(Label3, 8, 4, 417, 26);
  Place(Memo3, 8, 32, 417, 150);
  Memo3.VerticalScrollBar = true;
  decline.Caption = "Decline";
  Place(decline, 8, 190, 75, 25);
  accept.Caption = "Accept";
  Place(accept, 88, 190, 75, 25);
  Label4.Caption =
      "You must select Accept or Decline to Continue with installation. if you accept License then click Accept!";
  Label4.WordWrap = true;
  Label4.AutoSize = false;
  Place(Label4, 170, 184, 255, 40);

  // Page 2: destination.
  Place(Image3, 0, 0, 40, 225);
  Place(Memo2, 52, 8, 373, 132);
  Memo2.Border = false;
  Memo2.ReadOnly = true;
  Memo2.Color = clBtnFace;
  Memo2.Lines = {"Setup will now install Software into the following directory",
                 "",
                 "To install to this directory, click next.",
                 "",
                 "To install to different directory, click browse and select ",
                 "another",
                 "directory.",
                 "",
                 "you can choose not to install by clicking cancel."};
  browse.Caption = "Browse";
  Place(browse, 350, 172, 75, 25);
  GroupBox1.Caption = " Destination  Directory ";
  Place(GroupBox1, 52, 150, 290, 60);
  Place(Label1, 10, 26, 270, 13);

  // Page 3: program folder and shortcuts.
  Place(Image4, 8, 8, 32, 32);
  FoldersTitle.Caption = "Create Folder's and Shortcuts.";
  FoldersTitle.Font = TFont{"Times New Roman", 21, clBlackColor};
  FoldersTitle.ShadowColor = clWhiteColor;
  Place(FoldersTitle, 48, 8, 260, 25);
  Place(CreateFolder, 48, 44, 377, 21);
  CreateFolder.Flat = true;
  Place(Folders, 48, 70, 377, 110);
  CheckBox1.Caption = "Add Folder to Start Menu";
  Place(CheckBox1, 48, 188, 180, 17);
  CheckBox2.Caption = "Add Folder to Desktop";
  Place(CheckBox2, 240, 188, 180, 17);

  // Page 4: install type.
  InstallTypeTitle.Caption = "What type of install to Execute";
  InstallTypeTitle.Font = TFont{"Times New Roman", 21, clBlackColor};
  Place(InstallTypeTitle, 48, 8, 300, 25);
  Place(Image5, 8, 8, 32, 32);
  full.Caption = "Full Install ( All Files will be installed )";
  Place(full, 48, 60, 377, 17);
  min.Caption = "Only Files need to run from Network will be installed";
  Place(min, 48, 90, 377, 17);
  // Makes full and min one group so that checking one clears the other. Full is the default until
  // FormShow applies WorkStationPrompt.
  LinkRadioGroup({&full, &min});
  full.Check();

  // Page 5: ready.
  Place(Image6, 8, 8, 32, 32);
  ReadyTitle.Caption = "Ready to Start Installing Software";
  ReadyTitle.Font = TFont{"Times New Roman", 21, clBlackColor};
  Place(ReadyTitle, 48, 8, 320, 25);
  RadioButton1.Caption = "Launch Program after installed";
  Place(RadioButton1, 48, 40, 300, 17);
  Place(Label2, 66, 58, 350, 13);
  RadioButton2.Caption = "Return to Windows after installed";
  Place(RadioButton2, 48, 76, 300, 17);
  reboot.Caption = "Re Boot Windows After installed";
  Place(reboot, 48, 96, 300, 17);
  LinkRadioGroup({&RadioButton1, &RadioButton2, &reboot});
  // Restart is the default. Cancel and Decline clear it, and so does the close box before page 6.
  reboot.Check();
  Place(Memo4, 48, 120, 377, 97);

  // Page 6: install progress. The install run shrinks the wizard to a strip
  // about 98 pixels high, so everything sits near the top.
  Place(Image7, 8, 8, 32, 32);
  source.Caption = "Copy Source";
  Place(source, 48, 8, 377, 13);
  Dest.Caption = "Copy to";
  Place(Dest, 48, 28, 377, 13);
  Place(ProgressBar1, 48, 52, 377, 16);
  ProgressBar1.Min = 0;
  // This is only the starting range. The install run sets the real maximum through
  // SetProgressRange.
  ProgressBar1.Max = 100;
}

void TWUX::FormCreate() { ShowPage(0); }

// Runs on every page change, including the ShowPage jumps inside nextClick and backClick, so Back
// is greyed whenever page 0 ends up showing.
void TWUX::Notebook1PageChanged() { back.Enabled = Notebook1.PageIndex != 0; }

void TWUX::PrepareReadyPage() {
  install.Visible = true;
  // With Next disabled, Install is the only way forward from the Ready page. StepTo undoes both
  // changes when Back leaves the page.
  next.Enabled = false;
  // The summary has five lines: the destination from Label1 and the program folder typed on page
  // 3.
  Memo4.Lines = {"Install to:", "  " + Label1.Caption, "", "Folders:" + CreateFolder.Text, "  "};
}

void TWUX::FormShow() {
  const TMainSetup& main = App().MainSetup();
  const SetupConfig& config = main.Config;
  Folders.Items = Shortcuts1.FolderList;
  CreateFolder.SetText(config.FolderName);
  // The launch program is shown only while RadioButton1 is enabled.
  Label2.Caption = RadioButton1.Enabled ? config.LaunchProgram : std::string();
  const std::string licence = main.TempDir + "\\license.txt";
  // A missing licence file leaves Memo3 empty, and then nextClick skips page 1.
  Memo3.Lines = fs::FileExists(licence) ? LoadTextLines(licence) : std::vector<std::string>{};
  if (config.WorkStationPrompt)
    min.Check();
  else
    full.Check();
  Label1.Caption = config.AddToProgramFiles ? main.SysDrive + "Program Files\\" + config.InstallDir
                                            : main.SysDrive + config.InstallDir;
  // Without the warning screen, Next is pressed once here, so page 0 is passed before the user
  // sees it.
  if (!config.ShowWarningScreen) nextClick();
  Repaint();
  // Repaints both forms and pumps messages so that the chosen page is drawn before the show
  // handler returns.
  App().MainSetup().Repaint();
  App().ProcessMessages();
}

// Leaving the Ready page this way brings Next back and hides Install again.
void TWUX::StepTo(int index) {
  ShowPage(index);
  next.Enabled = true;
  back.Enabled = Notebook1.PageIndex != 0;
  install.Visible = false;
}

// Only the destination page (2) and the folders page (3) are checked. On every other page the
// refusal stays empty and Next goes ahead. The folders page also passes CreateFolder.Unheld, so
// text that could not be held is refused.
bool TWUX::ChoicesOfPageRefused() {
  std::string refusal;
  if (Notebook1.PageIndex == 2) refusal = DestinationRefusal(Label1.Caption);
  if (Notebook1.PageIndex == 3) refusal = ProgramFolderRefusal(CreateFolder.Text, CreateFolder.Unheld);
  if (!refusal.empty()) App().Ui().ShowMessage(refusal);
  return !refusal.empty();
}

void TWUX::nextClick() {
  const SetupConfig& config = App().MainSetup().Config;
  if (ChoicesOfPageRefused()) return;
  // The index has already been advanced when the switch runs, so each case names the page just
  // reached.
  StepTo(Notebook1.PageIndex + 1);
  switch (Notebook1.PageIndex) {
    case 1:
      // A licence of at most one line counts as no licence, and the page is skipped. For an empty
      // file, 0 lines gives page 2. Otherwise Next stays greyed until Accept is pressed.
      if (Memo3.Lines.size() <= 1)
        ShowPage(2);
      else
        next.Enabled = false;
      break;
    case 3:
      // An empty FolderName means the folders page is not used. The wizard jumps to the install
      // type page when WorkStationPrompt is set, and straight to Ready otherwise.
      if (config.FolderName.empty()) {
        if (config.WorkStationPrompt) {
          ShowPage(4);
        } else {
          ShowPage(5);
          PrepareReadyPage();
        }
      }
      break;
    case 4:
      // The install type page is only used with WorkStationPrompt. Without it the wizard goes
      // straight on to Ready.
      if (!config.WorkStationPrompt) {
        ShowPage(5);
        PrepareReadyPage();
      }
      break;
    case 5: PrepareReadyPage(); break;
    default: break;
  }
}

// Going back runs no refusal check, so earlier choices can be revisited freely.
void TWUX::backClick() {
  const SetupConfig& config = App().MainSetup().Config;
  StepTo(Notebook1.PageIndex - 1);
  switch (Notebook1.PageIndex) {
    case 1:
      // The same licence test as in nextClick: a licence of at most one line sends the user back
      // to page 0. Otherwise Next is greyed again until Accept.
      if (Memo3.Lines.size() <= 1)
        ShowPage(0);
      else
        next.Enabled = false;
      break;
    case 3:
      if (config.FolderName.empty()) ShowPage(2);
      break;
    case 4:
      // Back from Ready lands on page 4. Without WorkStationPrompt that page is skipped, to page
      // 3, or to page 2 when there is also no folder name.
      if (!config.WorkStationPrompt) ShowPage(config.FolderName.empty() ? 2 : 3);
      break;
    default: break;
  }
}

// Moves one page on without StepTo or a refusal check: from the licence page to page 2. It
// re-enables Next, which was greyed while the licence was showing.
void TWUX::acceptClick() {
  back.Enabled = true;
  next.Enabled = true;
  ShowPage(Notebook1.PageIndex + 1);
}

void TWUX::declineClick() {
  // Clears the restart choice so that it is not left set when the wizard closes without
  // installing.
  reboot.Checked = false;
  Close();
}

void TWUX::cancelClick() {
  reboot.Checked = false;
  Close();
}

void TWUX::CloseRequest() {
  // The close box does nothing during the run. On page 6 after the run, the restart choice is
  // kept.
  if (InstallRunning) return;
  if (Notebook1.PageIndex < 6) reboot.Checked = false;
  Close();
}

void TWUX::FoldersDblClick() {
  // ItemIndex is -1 when nothing is selected; the range test skips that case and any stale index.
  if (Folders.ItemIndex >= 0 && Folders.ItemIndex < static_cast<int>(Folders.Items.size()))
    CreateFolder.SetText(Folders.Items[static_cast<size_t>(Folders.ItemIndex)]);
}

void TWUX::browseClick() {
  TForm3& dialog = App().Form3();
  const std::string old = Label1.Caption;
  dialog.Edit1.SetText(old);
  // A cancelled dialog or unchanged text leaves the destination as it was.
  if (dialog.ShowModal() != mrOk || dialog.Edit1.Text == old) return;
  // Edit1.Unheld goes in as the typed problem, so text the code page could not hold is refused
  // even if the path itself would pass.
  if (const std::string refusal = DestinationRefusal(dialog.Edit1.Text, dialog.Edit1.Unheld); !refusal.empty()) {
    App().Ui().ShowMessage(refusal);
    return;
  }
  // The destination changes only after the user confirms. Nothing is created here; the install run
  // makes the folders.
  if (App().Ui().Confirm("Create New Directory for Installation [" + dialog.Edit1.Text + "] ?"))
    Label1.Caption = dialog.Edit1.Text;
}

void TWUX::installClick() {
  // The install run reads these choices back through Shortcuts(), so they must be set before it
  // starts.
  Shortcuts1.Folder = CreateFolder.Text;
  Shortcuts1.FolderStartMenu = CheckBox1.Checked;
  Shortcuts1.FolderDesktop = CheckBox2.Checked;
  ShowPage(6);
  TMainSetup& main = App().MainSetup();
  InstallStarted = true;
  InstallRunning = true;
  // A throw, such as ERefusedChoice for a refused folder, clears InstallRunning before it is
  // rethrown, so the close box works again.
  try {
    RunInstallation(*this, main.Config, RunFolders{main.TempDir, main.SysDrive}, App().Ui());
  } catch (...) {
    InstallRunning = false;
    throw;
  }
  InstallRunning = false;
}

void TWUX::BeginProgressLayout() {
  Panel1.Visible = false;
  // Hides the bar and turns the window into a 120-pixel strip that ends 30 pixels above the main
  // form's height. For a height of 600, the top is at 450.
  SetBounds(Left, App().MainSetup().Height - 120 - 30, Width, 120);
  Repaint();
}

// The maximum is the install run's total count of file, desktop, INI and workstation entries.
void TWUX::SetProgressRange(int32_t max) {
  ProgressBar1.Min = 0;
  ProgressBar1.SetMax(max);
}

void TWUX::LetMessagesThrough() { App().ProcessMessages(); }

void TWUX::CloseWizard() {
  InstallRunning = false;
  InstallFinished = true;
  Close();
}

// Pumps pending messages while closing. The close action is left as it came.
void TWUX::FormClose(TCloseAction& /*action*/) { App().ProcessMessages(); }

}  // namespace wux
