/*
 * Shows the setup's full-screen backdrop and drives the run. Construction sizes the gradient and
 * header labels to the screen; FormCreate works out the start, system-drive and temp folders;
 * FormShow lays the configuration file over the built-in look and starts a one-shot timer. The
 * timer shows the preparation stage modally, then the wizard unless the stage was aborted, then
 * closes. FormClose clears the configuration lists, empties the temp folder and restarts Windows
 * only when installing started and reboot is checked.
 */
#include "forms/main_setup.h"

#include "forms/setup_application.h"
#include "forms/unzip.h"
#include "forms/wizard.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/shell_folders.h"

namespace wux {
namespace {

// HeaderOf and ApplyHeader copy the same five fields in opposite directions, so a header read into
// the defaults and applied back unchanged looks as before.
HeaderSettings HeaderOf(const TRxLabel& label) {
  return {label.Caption, label.Font.Name, label.Font.Size(), label.Font.Color, label.ShadowColor};
}

void ApplyHeader(TRxLabel& label, const HeaderSettings& header) {
  label.Caption = header.text;
  label.Font.Name = header.fontName;
  label.Font.SetSize(header.fontSize);
  label.Font.Color = header.fontColor;
  label.ShadowColor = header.fontShadow;
}

}  // namespace

TMainSetup::TMainSetup(SetupApplication& app) : TForm(app, "MainSetup"), WinReboot1(app.Ui()) {
  Caption = kMainScreenCaption;
  BorderStyle = TBorderStyle::bsNone;
  CloseBox = false;
  WindowState = TWindowState::wsMaximized;
  Position = TPosition::poDesigned;
  const ScreenSize screen = app.Front().Screen();
  SetClientSize(screen.width, screen.height);

  MainScreen.SetBounds(0, 0, ClientWidth, ClientHeight);
  MainScreen.StartColor = clBlueColor;
  MainScreen.EndColor = clBlackColor;

  Setup_Header.Caption = "WUX - Tidal Setup Forge 32Bit";
  Setup_Header.Left = 8;
  Setup_Header.Top = 1;
  Setup_Header.Font = TFont{"Impact", 35, clBlackColor};
  Setup_Header.ShadowColor = clWhiteColor;
  Setup_Header.ShadowSize = 2;
  Setup_Header.Transparent = true;

  Setup_Header2.Caption = kBuiltInHeader2;
  Setup_Header2.Left = 18;
  Setup_Header2.Font = TFont{"Times New Roman", 13, clBlackColor};
  Setup_Header2.ShadowColor = clWhiteColor;
  Setup_Header2.ShadowSize = 1;
  Setup_Header2.Transparent = true;

  Image1.SetBounds(0, 8, 32, 32);
  Image1.Transparent = true;

  Setup_Copyright.Caption = kCopyrightLine;
  Setup_Copyright.Font = TFont{"MS Sans Serif", 11, clWhiteColor};
  Setup_Copyright.AutoSize = false;
  Setup_Copyright.Alignment = TAlignment::taCenter;
  Setup_Copyright.Transparent = true;
  Setup_Copyright.Cursor = TCursor::crHandPoint;

  bitmapscreen.Visible = false;
  bitmapscreen.Raised = true;
  Image2.AutoSize = true;

  Timer1.Enabled = false;
  // The timer stays off until FormShow has read the configuration; it then fires after 1000 ms.
  Timer1.Interval = 1000;
  Timer1.OnTimer = [this] { Timer1Timer(); };
  AddTimer(Timer1);
  SizeLabels();
}

void TMainSetup::SizeLabels() {
  FrontEnd& front = App().Front();
  for (TRxLabel* label : {&Setup_Header, &Setup_Header2}) {
    const TextExtent e = front.MeasureText(label->Font, label->Caption);
    // The shadow size is added as room for the shadow: a caption 200 pixels wide with ShadowSize 2
    // gives Width 202.
    label->Width = e.width + label->ShadowSize;
    label->Height = e.height + label->ShadowSize;
  }
  Setup_Copyright.Height = front.MeasureText(Setup_Copyright.Font, Setup_Copyright.Caption).height;
}

void TMainSetup::FormCreate() {
  StartDir = fs::GetCurrentDir();
  // A root such as "C:\" is three characters and already ends in a backslash; "C:\Games" becomes
  // "C:\Games\".
  if (StartDir.size() > 3) StartDir += "\\";
  const std::string windows = WindowsFolder();
  // The first three characters of the Windows folder, e.g. "C:\" from "C:\WINDOWS".
  SysDrive = windows.substr(0, 3);
  TempDir = windows + "\\Temp\\q";
  try {
    // The setup program is about to install: the places it installs into
    // exist from here on (looking them up elsewhere creates nothing).
    PrepareHostFolders();
    fs::ForceDirectories(TempDir);
  } catch (const std::exception&) {
    // Not reported: the preparation stage creates it again.
  }
}

void TMainSetup::FormShow() {
  App().ProcessMessages();
  ReadSetupConfig();
  CleanTempFolder();
  Timer1.Enabled = true;
}

void TMainSetup::ReadSetupConfig() {
  // Defaults come from the controls as built, so entries the file lacks keep the built-in colours
  // and headers.
  SetupConfig defaults;
  defaults.DitherFrom = MainScreen.StartColor;
  defaults.DitherTo = MainScreen.EndColor;
  defaults.Header = HeaderOf(Setup_Header);
  defaults.Header2 = HeaderOf(Setup_Header2);
  Config = ReadSetupConfigFile(StartDir + kConfigFileName, defaults);

  MainScreen.StartColor = Config.DitherFrom;
  MainScreen.EndColor = Config.DitherTo;
  ApplyHeader(Setup_Header, Config.Header);
  ApplyHeader(Setup_Header2, Config.Header2);
  Color = MainScreen.StartColor;

  TWUX& wizard = App().WUX();
  wizard.reboot.Visible = Config.ShowReboot;
  // With no program to launch, or one whose upper-cased name contains "SETUP.", the launch choice
  // (RadioButton1) is disabled and RadioButton2 selected; reboot is pre-checked only when it is
  // shown.
  if (Config.LaunchProgram.empty() || Contains(AnsiUpperCase(Config.LaunchProgram), "SETUP.")) {
    wizard.RadioButton2.Check();
    wizard.RadioButton1.Enabled = false;
    if (Config.ShowReboot) wizard.reboot.Check();
  } else {
    wizard.RadioButton1.Check();
  }

  if (Contains(AnsiUpperCase(Setup_Header.Caption), "BOXOFFICE") ||
      Contains(AnsiUpperCase(Setup_Header2.Caption), "BOXOFFICE"))
    Setup_Copyright.Caption = kCreditLine;

  // The headers may have new fonts: size them and lay the screen out again,
  // so that the second header sits below the configured first one.
  SizeLabels();
  FormResize();
}

void TMainSetup::FormResize() {
  MainScreen.SetBounds(0, 0, ClientWidth, ClientHeight);
  // Places the icon half its width in from the right edge: with the 32-pixel icon, Left is Width -
  // 48.
  Image1.Left = Width - (Image1.Width + Image1.Width / 2);
  Setup_Copyright.Width = MainScreen.Width;
  Setup_Copyright.Left = 0;
  Setup_Copyright.Top = MainScreen.Height - Setup_Copyright.Height - 10;
  Setup_Header.Top = 1;
  Setup_Header2.Top = Setup_Header.Top + Setup_Header.Height + 2;
}

void TMainSetup::Timer1Timer() {
  // Disabled first, so it does not fire again while the modal forms below are open.
  Timer1.Enabled = false;
  SetupApplication& app = App();
  app.Unzip()->ShowModal();
  // Aborted is read before DestroyUnzip is called.
  const bool aborted = app.Unzip()->Aborted;
  app.DestroyUnzip();
  if (!aborted) app.WUX().ShowModal();
  Close();
}

void TMainSetup::Image1DblClick() {
  // With reboot unchecked, FormClose does not restart Windows.
  App().WUX().reboot.Checked = false;
  Close();
}

void TMainSetup::CloseRequest() {
  // Once installing has begun the reboot choice stands; before that, closing never restarts.
  if (!App().WUX().InstallStarted) App().WUX().reboot.Checked = false;
  Close();
}

void TMainSetup::FormClose(TCloseAction& /*action*/) {
  Config.DirectoriesList.clear();
  Config.FilesList.clear();
  Config.DesktopList.clear();
  Config.IniSetupList.clear();
  Config.WorkStationList.clear();
  CleanTempFolder();
  // A run that installed nothing never restarts Windows, however it ended.
  const TWUX& wizard = App().WUX();
  if (wizard.reboot.Checked && wizard.InstallStarted) WinReboot1.Reboot(kEwxReboot);
}

void TMainSetup::CleanTempFolder() {
  try {
    // Deleting and removing are tried separately, so removing the folder is attempted even when
    // some file could not be deleted.
    fs::DeleteFilesIn(TempDir);
  } catch (const std::exception&) {
    // Housekeeping: what cannot be deleted stays.
  }
  try {
    fs::RemoveDir(TempDir);
  } catch (const std::exception&) {}
}

}  // namespace wux
