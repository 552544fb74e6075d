#pragma once
// The Win32 views of the four forms. Each builds its window from the form's
// controls (see the view contract in each form's header) and passes the
// user's actions to the form's handlers; none holds logic of its own.

#include "ui/win32/win32_view.h"

namespace wux {
class TMainSetup;
class TUnzip;
class TWUX;
class TForm3;
}  // namespace wux

namespace wux::win32 {

// The main screen: borderless and maximised, the gradient with the shadowed
// headers, the setup icon, the footer and the picture panel.
class MainScreenView : public Win32FormView {
public:
  MainScreenView(Win32FrontEnd& front, TMainSetup& form);

protected:
  void ShowWindow() override;
  void RefreshBounds() override {}
  void Rescaled() override { ReportBounds(); }

private:
  void ReportBounds();
  TMainSetup& main_;
};

// The preparation window: file label, two progress bars, the picture; a
// click on its surface asks whether to abort.
class UnzipView : public Win32FormView {
public:
  UnzipView(Win32FrontEnd& front, TUnzip& form);
};

// The wizard: seven pages, one shown at a time, above the bar of four
// buttons.
class WizardView : public Win32FormView {
public:
  WizardView(Win32FrontEnd& front, TWUX& form);
};

// The Select Directory dialog: the folder list, drives, path box, OK and
// Cancel.
class SelectDirectoryView : public Win32FormView {
public:
  SelectDirectoryView(Win32FrontEnd& front, TForm3& form);
};

}  // namespace wux::win32
