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

Win32FormView::Win32FormView(Win32FrontEnd& front, TForm& form, std::unique_ptr<FormKeyboard> keys)
    : front_(front),
      form_(form),
      keys_(std::move(keys)),
      binder_(front.App(), front.Fonts()),
      window_(std::make_unique<FormWindow>()) {
  binder_.SetKeyboard(keys_.get());
  const WindowStyle s = StyleOf(form);
  // Every window but the main screen belongs to it and stays in front of it.
  const HWND owner = &form == front.App().MainForm() ? nullptr : front.MainWindow();
  window_->background = [&form] { return ToColorRef(form.Color); };
  window_->Create(L"WuxForm", s.exStyle, s.style, owner, {0, 0, 100, 100});
  ::SetWindowTextW(window_->Handle(), Wide(form.Caption).c_str());
  const HICON big = BuiltInIcon(BuiltIn::SetupIcon, ::GetSystemMetrics(SM_CXICON));
  const HICON small = BuiltInIcon(BuiltIn::SetupIcon, ::GetSystemMetrics(SM_CXSMICON));
  ::SendMessageW(window_->Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  ::SendMessageW(window_->Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  binder_.Name(window_->Handle(), form.Name.c_str());
  // Activated again (after a message box, a click from another window):
  // the focus goes back to the control that had it, if it still can.
  window_->onDeactivate = [this] { lastFocus_ = binder_.ControlOf(::GetFocus()); };
  window_->onFocus = [this] {
    if (!parking_) PlaceFocus(lastFocus_);
  };
  // Moved to a screen of another DPI: this window takes the bounds Windows
  // suggests, every window of the run the new scale.
  window_->onDpiChanged = [this](int dpi, const RECT& suggested) {
    front_.SetDpi(dpi);
    if (&form_ == front_.App().MainForm()) return;
    ::SetWindowPos(Window(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  };
}

void Win32FormView::Rescale() {
  placed_ = {-1, -1, -1, -1};
  Refresh();
  Rescaled();
  ::RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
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
  if (keys_) keys_->ResetFocus();
  lastFocus_ = nullptr;
  Refresh();
  // Accelerator letters and the focus frame are always drawn, not only
  // after the first key.
  ::SendMessageW(Window(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
  ShowWindow();
  PlaceFocus(nullptr);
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
  const Scale& scale = front_.Scaling();
  const RECT r = FrameAround({0, 0, scale.Px(form_.ClientWidth), scale.Px(form_.ClientHeight)}, Window(), scale.dpi);
  ::SetWindowPos(Window(), nullptr, scale.Px(form_.Left), scale.Px(form_.Top), r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormView::Refresh() {
  const std::wstring caption = Wide(form_.Caption);
  if (WindowText(Window()) != caption) ::SetWindowTextW(Window(), caption.c_str());
  RefreshBounds();
  if (!keys_ || !Active()) return binder_.Sync();
  // The focus leaves a control before the control (or its page or bar) is
  // hidden or disabled: a hidden focus would take every key with it.
  const HWND focus = ::GetFocus();
  const TControl* target = keys_->NextFocus(binder_.ControlOf(focus));
  const HWND wanted = target ? binder_.WindowOf(*target) : Window();
  if (focus != wanted) {
    parking_ = true;
    ::SetFocus(Window());
    parking_ = false;
  }
  binder_.Sync();
  if (::GetFocus() != wanted) ::SetFocus(wanted);
}

bool Win32FormView::Active() const { return ::GetActiveWindow() == Window(); }

void Win32FormView::PlaceFocus(const TControl* focused) {
  if (!keys_ || !Active()) return;
  const TControl* target = keys_->NextFocus(focused);
  const HWND wanted = target ? binder_.WindowOf(*target) : Window();
  if (::GetFocus() != wanted) ::SetFocus(wanted);
}

void Win32FormView::MoveFocus(int step) {
  const TControl* target = keys_->NextTabStop(binder_.ControlOf(::GetFocus()), step);
  if (!target) return;
  const HWND window = binder_.WindowOf(*target);
  ::SetFocus(window);
  // A one-line edit reached by Tab shows its text selected, as in a dialog.
  wchar_t cls[16] = {};
  ::GetClassNameW(window, cls, 16);
  if (::lstrcmpiW(cls, L"Edit") == 0 && !(::GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE))
    ::SendMessageW(window, EM_SETSEL, 0, -1);
}

void Win32FormView::Press(const TButton* button) {
  if (button) binder_.Press(*button);
}

bool Win32FormView::DialogKey(MSG& msg) {
  if (!keys_ || !(msg.hwnd == Window() || ::IsChild(Window(), msg.hwnd))) return false;
  // A key never reaches a control that is hidden or disabled: the focus is
  // put right first, and the key goes where the focus now is.
  PlaceFocus(binder_.ControlOf(::GetFocus()));
  const HWND focus = ::GetFocus();
  if (focus) msg.hwnd = focus;
  const LRESULT code = focus ? ::SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) : 0;
  // Alt+letter belongs to the form whatever has the focus, a memo too.
  if ((code & DLGC_WANTMESSAGE) && msg.message != WM_SYSCHAR) return false;
  const TControl* focused = binder_.ControlOf(focus);
  switch (msg.message) {
    case WM_KEYDOWN:
      switch (msg.wParam) {
        case VK_TAB:
          if (::GetKeyState(VK_CONTROL) < 0 || (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) return false;
          MoveFocus(::GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
          return true;
        case VK_RETURN: {
          if (code & DLGC_WANTALLKEYS) return false;
          // A focused push button answers Enter itself.
          const TButton* button = binder_.PushButtonOf(focus);
          Press(button && keys_->Usable(*button) ? button : keys_->DefaultButton());
          return true;
        }
        case VK_ESCAPE:
          if (code & DLGC_WANTALLKEYS) return false;
          Press(keys_->CancelButton());
          return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (!(code & DLGC_RADIOBUTTON) || !focused) return false;
          const int step = msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN ? 1 : -1;
          if (const TRadioButton* next = keys_->ArrowTarget(*focused, step)) binder_.Press(*next);
          return true;
        }
        default: return false;
      }
    case WM_CHAR:
      // On a button a letter alone works as its Alt+letter, as in a dialog.
      if (code & DLGC_WANTCHARS) return false;
      [[fallthrough]];
    case WM_SYSCHAR: {
      if (msg.wParam > 0x7F) return false;
      const TControl* target = keys_->ControlFor(static_cast<char>(msg.wParam));
      if (!target) return false;
      binder_.Press(*target, true);
      return true;
    }
    default: return false;
  }
}

}  // namespace wux::win32
