#include "ui/win32/win32_view.h"

#include "forms/setup_application.h"
#include "ui/win32/win32_front_end.h"

namespace wux::win32 {
namespace {

struct WindowStyle {
  DWORD style;
  DWORD exStyle;
};

WindowStyle StyleOf(const TForm& form) {
  WindowStyle s{WS_POPUP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
  switch (form.BorderStyle) {
    case TBorderStyle::bsNone: s.exStyle |= WS_EX_APPWINDOW; break;
    case TBorderStyle::bsToolWindow:
      s.style |= WS_CAPTION;
      s.exStyle |= WS_EX_TOOLWINDOW;
      break;
    case TBorderStyle::bsDialog:
      s.style |= WS_CAPTION;
      s.exStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  if (form.CloseBox && form.BorderStyle != TBorderStyle::bsNone) s.style |= WS_SYSMENU;
  if (form.StayOnTop) s.exStyle |= WS_EX_TOPMOST;
  return s;
}

}  // namespace

Win32FormView::Win32FormView(Win32FrontEnd& front, TForm& form)
    : front_(front), form_(form), binder_(front.App(), front.Fonts()), window_(std::make_unique<FormWindow>()) {
  const WindowStyle s = StyleOf(form);
  // Every window but the main screen belongs to it and stays in front of it.
  const HWND owner = &form == front.App().MainForm() ? nullptr : front.MainWindow();
  window_->background = [&form] { return ToColorRef(form.Color); };
  window_->Create(L"WuxForm", s.exStyle, s.style, owner, {0, 0, 100, 100});
  ::SetWindowTextW(window_->Handle(), Wide(form.Caption).c_str());
  const HICON big = BuiltInIcon(BuiltIn::SetupIcon, false), small = BuiltInIcon(BuiltIn::SetupIcon, true);
  ::SendMessageW(window_->Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  ::SendMessageW(window_->Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  binder_.Name(window_->Handle(), form.Name.c_str());
  window_->onDialogKey = [this](int id) { binder_.PressDialogKey(id); };
}

Win32FormView::~Win32FormView() = default;

void Win32FormView::Dispatch(const std::function<void()>& handler) { front_.App().Dispatch(handler); }

void Win32FormView::Show() {
  // A modal form takes the input of every other window of the run that is
  // shown; an outer modal form may have taken this window's input before.
  ::EnableWindow(Window(), TRUE);
  if (form_.Modal()) {
    for (TForm* other : front_.App().Forms()) {
      const HWND window = other == &form_ ? nullptr : Win32FrontEnd::WindowOf(*other);
      if (window && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        ::EnableWindow(window, FALSE);
        disabled_.push_back(window);
      }
    }
  }
  placed_ = {-1, -1, -1, -1};
  Refresh();
  ShowWindow();
  AfterShow();
}

void Win32FormView::ShowWindow() {
  ::ShowWindow(Window(), SW_SHOW);
  ::SetForegroundWindow(Window());
  ::UpdateWindow(Window());
}

void Win32FormView::Hide() {
  // The owner gets its input back before this window goes, so Windows
  // activates it rather than some other program.
  for (HWND window : disabled_) ::EnableWindow(window, TRUE);
  disabled_.clear();
  ::ShowWindow(Window(), SW_HIDE);
}

void Win32FormView::RefreshBounds() {
  const std::tuple<int, int, int, int> bounds{form_.Left, form_.Top, form_.ClientWidth, form_.ClientHeight};
  if (bounds == placed_) return;
  placed_ = bounds;
  RECT r{0, 0, form_.ClientWidth, form_.ClientHeight};
  ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongPtrW(Window(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(Window(), GWL_EXSTYLE)));
  ::SetWindowPos(Window(), nullptr, form_.Left, form_.Top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormView::Refresh() {
  const std::wstring caption = Wide(form_.Caption);
  if (WindowText(Window()) != caption) ::SetWindowTextW(Window(), caption.c_str());
  RefreshBounds();
  binder_.Sync();
}

}  // namespace wux::win32
