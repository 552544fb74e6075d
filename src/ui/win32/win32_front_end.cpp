/*
 * Builds and drives the Win32 windows of the setup forms: one view per form type, a message pump
 * that lets the active form's view take keys before dispatch, and conversion between the forms'
 * 96-DPI lengths and screen pixels. The scale starts at the screen's DPI and is reset to the main
 * window's DPI once that view exists. SetDpi later rescales the Win32 view of every form the
 * attached application lists. Attach must come before the loop so that key routing, refreshing and
 * rescaling can reach the forms.
 */
#include "ui/win32/win32_front_end.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>

#include "forms/main_setup.h"
#include "forms/setup_application.h"
#include "ui/win32/win32_views.h"

namespace wux {

std::unique_ptr<InteractiveFrontEnd> MakeWin32FrontEnd() { return std::make_unique<win32::Win32FrontEnd>(); }

namespace win32 {

Win32FrontEnd::Win32FrontEnd() {
  scale_.dpi = WindowDpi(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  // OLE reads the pictures of the set.
  comReady_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

// Only a successful CoInitializeEx is balanced here.
Win32FrontEnd::~Win32FrontEnd() {
  if (comReady_) ::CoUninitialize();
}

std::unique_ptr<FormView> Win32FrontEnd::CreateView(TMainSetup& form) {
  auto view = std::make_unique<MainScreenView>(*this, form);
  mainWindow_ = view->Window();
  // Every window of the run is on the main screen's screen.
  scale_.dpi = WindowDpi(mainWindow_);
  return view;
}

std::unique_ptr<FormView> Win32FrontEnd::CreateView(TForm3& form) {
  return std::make_unique<SelectDirectoryView>(*this, form);
}

std::unique_ptr<FormView> Win32FrontEnd::CreateView(TWUX& form) { return std::make_unique<WizardView>(*this, form); }

std::unique_ptr<FormView> Win32FrontEnd::CreateView(TUnzip& form) { return std::make_unique<UnzipView>(*this, form); }

HWND Win32FrontEnd::WindowOf(const TForm& form) {
  const auto* view = dynamic_cast<const Win32FormView*>(form.View());
  return view ? view->Window() : nullptr;
}

void Win32FrontEnd::WaitForEvents(TForm& /*active*/, int64_t timeoutMs) {
  if (terminated_) return;
  MSG msg;
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    // A negative timeout waits without limit, and larger timeouts are capped just under INFINITE
    // so they stay finite: 5,000,000,000 ms becomes 4,294,967,294. The wait is skipped when a
    // message is already queued, and MWMO_INPUTAVAILABLE also wakes it for input that was seen but
    // not removed.
    const DWORD wait = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(std::min<int64_t>(timeoutMs, INFINITE - 1));
    ::MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  PumpMessages();
}

void Win32FrontEnd::PumpMessages() {
  MSG msg;
  while (!terminated_ && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT ends the pump and marks the run terminated. Messages behind it stay queued.
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      return;
    }
    // The form taking input handles Tab, Enter, Esc, the arrows and the
    // Alt+letter accelerators as its keyboard description says.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      const TForm* active = app_ ? app_->ActiveForm() : nullptr;
      auto* view = active && active->Visible() ? dynamic_cast<Win32FormView*>(active->View()) : nullptr;
      // A key the view consumes is neither translated nor dispatched.
      if (view && view->DialogKey(msg)) continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void Win32FrontEnd::ProcessMessages() {
  if (app_) app_->RefreshViews();
  PumpMessages();
}

void Win32FrontEnd::SetDpi(int dpi) {
  if (dpi == scale_.dpi || dpi <= 0) return;
  scale_.dpi = dpi;
  if (!app_) return;
  // Fonts come out new because the font cache keys on DPI.
  for (TForm* form : app_->Forms())
    if (auto* view = dynamic_cast<Win32FormView*>(form->View())) view->Rescale();
}

// The forms measure in pixels of a 96-DPI screen.
ScreenSize Win32FrontEnd::Screen() {
  // At 144 DPI a 1920 x 1080 screen reports 1280 x 720.
  return {scale_.Model(::GetSystemMetrics(SM_CXSCREEN)), scale_.Model(::GetSystemMetrics(SM_CYSCREEN))};
}

TextExtent Win32FrontEnd::MeasureText(const TFont& font, const std::string& text) {
  const SIZE size = LineExtent(fonts_, font, Wide(text));
  return {scale_.Model(size.cx), scale_.Model(size.cy)};
}

HWND Win32FrontEnd::DialogParent() const {
  if (app_) {
    if (const TForm* active = app_->ActiveForm(); active && active->Visible())
      if (const HWND window = WindowOf(*active)) return window;
  }
  // Before the main view exists this is nullptr, so the box has no owner.
  return mainWindow_;
}

std::string Win32FrontEnd::Title() const {
  return app_ && !app_->Title.empty() ? app_->Title : std::string(kApplicationTitle);
}

}  // namespace win32
}  // namespace wux
