#pragma once
// The main screen: a borderless maximised window with the gradient, the two
// header lines, the setup icon and the footer; the run's folders and the
// configuration model; and the run sequence (preparation stage, then the
// wizard, then closing with the clean-up and the optional restart).
//
// View contract: MainScreen fills the client area with the gradient;
// Setup_Header and Setup_Header2 are drawn with their shadows over it, then
// Image1 (the setup icon), Setup_Copyright (centred footer, hand cursor) and
// bitmapscreen (a raised panel holding Image2 at 5,5) when visible.
// A double-click on Image1 calls Image1DblClick; the close request (Alt+F4)
// calls CloseRequest. Resizes are reported through SetBounds.

#include <string>

#include "config/setup_config.h"
#include "forms/form.h"
#include "install/win_reboot.h"

namespace wux {

inline constexpr char kMainScreenCaption[] = "WUX 32Bit Installer";
// The footer's built-in text, and the credit line that replaces it when a
// header names BoxOffice.
inline constexpr char kCopyrightLine[] = "WUX Setup - Copyright (C) The WUX Setup developers. All rights reserved.";
inline constexpr char kCreditLine[] = "Setup by WUX Setup, the open installer for WUX install sets";

class TMainSetup : public TForm {
public:
  explicit TMainSetup(SetupApplication& app);

  // The run's folders.
  std::string StartDir;  // current folder at start-up, with a trailing backslash beyond a root
  std::string SysDrive;  // root of the Windows drive, e.g. C:\ .
  std::string TempDir;   // Windows folder + "\Temp\q"
  // The configuration model (install.cfg), read by ReadSetupConfig.
  SetupConfig Config;

  // Controls.
  TFountainFill MainScreen;
  TRxLabel Setup_Header;
  TRxLabel Setup_Header2;
  TImage Image1;  // the setup icon
  TLabel Setup_Copyright;
  TPanel bitmapscreen;
  TImage Image2;  // on bitmapscreen
  TTimer Timer1;
  TWinReboot WinReboot1;

  // Handlers and routines.
  void FormCreate();
  void FormShow();
  void FormResize();
  void Timer1Timer();
  void Image1DblClick();
  void FormClose(TCloseAction& action);
  // Alt+F4, the window manager's close, Ctrl-C on the console: the run ends
  // as by the icon.
  void CloseRequest() override;
  void ReadSetupConfig();
  void CleanTempFolder();

protected:
  void DoCreate() override { FormCreate(); }
  void DoShow() override { FormShow(); }
  void DoResize() override { FormResize(); }
  void DoClose(TCloseAction& action) override { FormClose(action); }

private:
  // Labels that size themselves to their text take their size from the
  // front end's text measure.
  void SizeLabels();
};

}  // namespace wux
