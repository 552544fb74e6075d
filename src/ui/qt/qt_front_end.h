#pragma once
// The Qt 6 Widgets front end of the setup program: a window per form, the
// message and question boxes, and the message loop's waiting on Qt events.
//
//   int main(int argc, char** argv) {
//     auto front = wux::MakeQtFrontEnd(argc, argv);
//     wux::SetupApplication app(*front, *front);
//     app.Run();
//   }
//
// The front end makes the QApplication unless one exists already; the
// QApplication lives as long as the front end, so the front end must
// outlive the SetupApplication (and with it every view) that uses it.

#include <QPointer>
#include <memory>
#include <string>

#include "forms/front_end.h"

class QApplication;
class QTimer;
class QWidget;

namespace wux {

// The Qt front end, for wux-setup's --ui qt.
std::unique_ptr<InteractiveFrontEnd> MakeQtFrontEnd(int& argc, char** argv);

namespace qt {

class QtFormView;

class QtFrontEnd : public InteractiveFrontEnd {
public:
  QtFrontEnd(int& argc, char** argv);
  ~QtFrontEnd() override;
  QtFrontEnd(const QtFrontEnd&) = delete;
  QtFrontEnd& operator=(const QtFrontEnd&) = delete;

  // FrontEnd.
  void Attach(SetupApplication& app) override { app_ = &app; }
  std::unique_ptr<FormView> CreateView(TMainSetup& form) override;
  std::unique_ptr<FormView> CreateView(TForm3& form) override;
  std::unique_ptr<FormView> CreateView(TWUX& form) override;
  std::unique_ptr<FormView> CreateView(TUnzip& form) override;
  void WaitForEvents(TForm& active, int64_t timeoutMs) override;
  ScreenSize Screen() override;
  TextExtent MeasureText(const TFont& font, const std::string& text) override;
  bool CanShowPicture(const TPicture& picture) override;

  // UiPort.
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ErrorOkCancel(const std::string& text) override;
  bool WarningNoAbort(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  void ShowException(const std::string& message) override;
  void ProcessMessages() override;
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }

  SetupApplication& App() const { return *app_; }
  // A window of ours that had the keyboard focus has gone: the form that
  // takes input next gets it, so no key is lost to a window manager that
  // gives it elsewhere, or to none at all on a bare X server.
  void FocusGone() { focusGone_ = true; }
  // The main screen's window: the other windows stay in front of it.
  QWidget* MainWindow() const { return mainWindow_; }
  // The window of a form, when the form has a Qt view.
  static QWidget* WindowOf(const TForm& form);

protected:
  // Before waiting for input: after FocusGone, the form that takes input
  // gets the keyboard focus.
  void ReturnFocus(TForm& active);

private:
  // The window message boxes belong to: the form taking input.
  QWidget* DialogParent() const;
  std::string Title() const;

  std::unique_ptr<QApplication> ownApplication_;
  std::unique_ptr<QTimer> wake_;
  SetupApplication* app_ = nullptr;
  QPointer<QWidget> mainWindow_;
  bool terminated_ = false;
  bool focusGone_ = false;
};

}  // namespace qt
}  // namespace wux
