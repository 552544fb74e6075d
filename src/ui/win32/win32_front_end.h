#pragma once
// The native Windows front end of the setup program: a window per form out
// of the system's controls and our own owner-drawn ones, the message and
// question boxes as MessageBoxW boxes, and the message loop's waiting on
// the thread's message queue.
//
//   auto front = wux::MakeWin32FrontEnd();
//   wux::SetupApplication app(*front, *front);
//   app.Run();
//
// The front end must outlive the SetupApplication (and with it every view)
// that uses it.

#include <windows.h>

#include <memory>
#include <string>

#include "forms/front_end.h"
#include "ui/win32/win32_text.h"

namespace wux {

// The Win32 front end, the default of install.exe on Windows.
std::unique_ptr<InteractiveFrontEnd> MakeWin32FrontEnd();

namespace win32 {

class Win32FrontEnd : public InteractiveFrontEnd {
public:
  Win32FrontEnd();
  ~Win32FrontEnd() override;
  Win32FrontEnd(const Win32FrontEnd&) = delete;
  Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;

  // FrontEnd.
  void Attach(SetupApplication& app) override { app_ = &app; }
  std::unique_ptr<FormView> CreateView(TMainSetup& form) override;
  std::unique_ptr<FormView> CreateView(TForm3& form) override;
  std::unique_ptr<FormView> CreateView(TWUX& form) override;
  std::unique_ptr<FormView> CreateView(TUnzip& form) override;
  void WaitForEvents(TForm& active, int64_t timeoutMs) override;
  ScreenSize Screen() override;
  TextExtent MeasureText(const TFont& font, const std::string& text) override;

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
  FontCache& Fonts() { return fonts_; }
  // The scale of every window of the run: their DPI.
  const Scale& Scaling() const { return scale_; }
  // The windows' screen has another DPI now: everything is laid out and
  // drawn again at it.
  void SetDpi(int dpi);
  // The main screen's window: the other windows belong to it.
  HWND MainWindow() const { return mainWindow_; }
  // The window of a form, when the form has a Win32 view.
  static HWND WindowOf(const TForm& form);

private:
  // Delivers every message waiting in the queue; keys go through the
  // dialog keys of the form that takes input (Tab, Enter, Esc, Alt+letter).
  void PumpMessages();
  // The window message boxes belong to: the form taking input.
  HWND DialogParent() const;
  std::string Title() const;
  int Box(const std::string& caption, const std::string& text, UINT type) const;

  SetupApplication* app_ = nullptr;
  Scale scale_;
  FontCache fonts_{scale_};
  HWND mainWindow_ = nullptr;
  bool comReady_ = false;
  bool terminated_ = false;
};

}  // namespace win32
}  // namespace wux
