#pragma once
// The Qt views of the four forms. Each builds its window from the form's
// controls (see the view contract in each form's header) and passes the
// user's actions to the form's handlers; none holds logic of its own.

#include "ui/qt/qt_view.h"

namespace wux {
class TMainSetup;
class TUnzip;
class TWUX;
class TForm3;
}  // namespace wux

namespace wux::qt {

// The main screen: borderless, covering the screen, the gradient with the
// headers, the setup icon, the footer and the picture panel.
class MainScreenView : public QtFormView {
public:
  MainScreenView(QtFrontEnd& front, TMainSetup& form);

protected:
  void ShowWindow() override;
  void RefreshBounds() override {}

private:
  void ReportBounds();
  TMainSetup& main_;
};

// The preparation window: file label, two progress bars, the picture; a
// click on its surface asks whether to abort.
class UnzipView : public QtFormView {
public:
  UnzipView(QtFrontEnd& front, TUnzip& form);
};

// The wizard: seven pages on a stack above the bar of four buttons.
class WizardView : public QtFormView {
public:
  WizardView(QtFrontEnd& front, TWUX& form);
};

// The Select Directory dialog: the folder list, drives, path box, OK and
// Cancel.
class SelectDirectoryView : public QtFormView {
public:
  SelectDirectoryView(QtFrontEnd& front, TForm3& form);

private:
  TForm3& dialog_;
};

}  // namespace wux::qt
