/*
 * Implements the windows of our own classes. Create passes the object as the creation parameter,
 * and Proc ties the HWND to it from WM_NCCREATE until WM_NCDESTROY. Each subclass's HandleMessage
 * handles its own messages and falls back to Window::HandleMessage, which hands control
 * notifications to the ControlHooks kept as a property on the control. Paint draws PaintBackground
 * and then PaintContents into an off-screen bitmap. A transparent child gets its parent's
 * background through WM_PRINTCLIENT, which paints only the background.
 */
#include "ui/win32/win32_window.h"

#include <set>
#include <string>
#include <vector>

namespace wux::win32 {
namespace {

constexpr wchar_t kHooksProperty[] = L"WuxControlHooks";

// The first call for a class name registers it; later calls with the same name change nothing,
// including the procedure.
void RegisterClassOnce(const wchar_t* name, WNDPROC proc) {
  static std::set<std::wstring> registered;
  if (!registered.insert(name).second) return;
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  cls.lpfnWndProc = proc;
  cls.hInstance = ::GetModuleHandleW(nullptr);
  cls.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  cls.lpszClassName = name;
  ::RegisterClassExW(&cls);
}

// A client rectangle always starts at 0,0, so right and bottom are the width and height; it stays
// all zero if the call fails.
RECT ClientRect(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  return r;
}

}  // namespace

// The window keeps only the pointer, so the hooks must live as long as the control does.
void AttachHooks(HWND control, ControlHooks* hooks) { ::SetPropW(control, kHooksProperty, hooks); }

// A null control, or one without the property, yields null.
ControlHooks* HooksOf(HWND control) {
  return control ? static_cast<ControlHooks*>(::GetPropW(control, kHooksProperty)) : nullptr;
}

ATOM SetControlName(HWND window, const char* name) {
  const ATOM atom = ::GlobalAddAtomW(Wide(name).c_str());
  ::SetPropW(window, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
  return atom;
}

// Window.

Window::~Window() {
  // User data is cleared before DestroyWindow, so the messages sent during destruction reach
  // DefWindowProc and never a virtual member of an object that is being destroyed.
  if (hwnd_) {
    const HWND window = hwnd_;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    ::DestroyWindow(window);
  }
}

// The handle is not taken from CreateWindowExW: Proc sets hwnd_ when WM_NCCREATE arrives.
void Window::Create(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, const RECT& bounds) {
  RegisterClassOnce(className, &Window::Proc);
  ::CreateWindowExW(exStyle, className, L"", style, bounds.left, bounds.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top, parent, nullptr, ::GetModuleHandleW(nullptr), this);
}

LRESULT CALLBACK Window::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_NCCREATE find no object and go to DefWindowProc.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
  // Clearing hwnd_ here lets the destructor skip DestroyWindow when a parent has already destroyed
  // the window.
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Menu and accelerator commands carry a null lParam, so they find no hooks and go to
      // DefWindowProc.
      if (ControlHooks* hooks = HooksOf(reinterpret_cast<HWND>(lParam)); hooks && hooks->command) {
        hooks->command(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      if (ControlHooks* hooks = HooksOf(reinterpret_cast<HWND>(lParam)); hooks && hooks->color)
        return reinterpret_cast<LRESULT>(hooks->color(dc));
      // Without a hook, statics and buttons take this window's background; edits and list boxes
      // keep the system colours.
      if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        ::SetBkColor(dc, background());
        // The brush is cached per colour for the life of this object, so it stays valid after it
        // has been returned.
        return reinterpret_cast<LRESULT>(brushes_.Get(background()));
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (ControlHooks* hooks = HooksOf(item->hwndItem); hooks && hooks->draw) {
        hooks->draw(*item);
        return TRUE;
      }
      break;
    }
    case WM_VKEYTOITEM:
      if (ControlHooks* hooks = HooksOf(reinterpret_cast<HWND>(lParam)); hooks && hooks->key)
        return hooks->key(LOWORD(wParam)) ? -2 : -1;
      break;
    case WM_CLOSE:
      // A control asks its parent to close (a multi-line edit does on Esc):
      // a panel or page is never closed that way.
      if (::GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) return 0;
      break;
    // Returning nonzero stops the system from erasing the background, which would flicker.
    case WM_ERASEBKGND: return 1;  // WM_PAINT paints everything, off screen
    // Only the background is printed, so a transparent child never shows its siblings' contents.
    case WM_PRINTCLIENT: {
      const RECT client = ClientRect(hwnd_);
      PaintBackground(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    case WM_PAINT: Paint(); return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Window::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = ::BeginPaint(hwnd_, &ps);
  const RECT client = ClientRect(hwnd_);
  // A zero-sized client area, such as a minimised window's, is clamped to a 1×1 bitmap.
  const int width = std::max<LONG>(1, client.right), height = std::max<LONG>(1, client.bottom);
  // Drawn into a bitmap first, so nothing flickers while the layers go on.
  const HDC memory = ::CreateCompatibleDC(dc);
  GdiHandle<HBITMAP> bitmap(::CreateCompatibleBitmap(dc, width, height));
  // The whole client area is drawn, but only the invalid rectangle is copied to the screen.
  const HGDIOBJ old = ::SelectObject(memory, bitmap.get());
  PaintBackground(memory, client);
  PaintContents(memory, client);
  ::BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
           memory, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::EndPaint(hwnd_, &ps);
}

void Window::PaintBackground(HDC dc, const RECT& area) { ::FillRect(dc, &area, brushes_.Get(background())); }

void Window::PaintParentBackground(HDC dc) const {
  const HWND parent = ::GetParent(hwnd_);
  if (!parent) return;
  POINT origin{0, 0};
  ::MapWindowPoints(hwnd_, parent, &origin, 1);
  POINT old{};
  ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
  ::SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

// FormWindow.

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Always returning 0 means DefWindowProc never destroys the form, even when there is no
    // onCloseRequest.
    case WM_CLOSE:
      if (onCloseRequest) onCloseRequest();
      return 0;
    case WM_LBUTTONDOWN:
      // The cast through short keeps negative coordinates negative.
      if (onClick) onClick({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_SIZE:
    case WM_MOVE:
      // The message goes on to DefWindowProc as well.
      if (onResized) onResized();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && onDeactivate) onDeactivate();
      break;
    case WM_SETFOCUS:
      if (onFocus) {
        onFocus();
        return 0;
      }
      break;
    case WM_DPICHANGED:
      if (onDpiChanged) {
        // The high word of wParam holds the vertical DPI; lParam points to the suggested
        // rectangle.
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
      }
      break;
    default: break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

// Panel.

void Panel::PaintContents(HDC dc, const RECT& client) {
  RECT r = client;
  switch (look_) {
    case Look::Plain: break;
    case Look::Raised: ::DrawEdge(dc, &r, EDGE_RAISED, BF_RECT); break;
    case Look::Bar:
      // Only a two-pixel strip at the top gets the etched line.
      r.bottom = r.top + 2;
      ::DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
      break;
    case Look::Group: {
      // A font is selected only when both the cache and the font are given; otherwise the DC's
      // current font sets the metrics.
      const HGDIOBJ oldFont = fonts_ && font_ ? ::SelectObject(dc, fonts_->Get(*font_)) : nullptr;
      TEXTMETRICW metrics{};
      ::GetTextMetricsW(dc, &metrics);
      // The frame starts half a line down, so the caption sits on its top edge: with tmHeight 16
      // it starts 8 pixels lower.
      r.top += metrics.tmHeight / 2;
      ::DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      const std::wstring caption = WindowText(Handle());
      if (!caption.empty()) {
        // The caption is drawn opaque in the background colour, which blanks the frame line behind
        // it, and it is inset 8 pixels from each side.
        RECT text{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, background());
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                    DT_NOPREFIX | DT_SINGLELINE | DT_LEFT);
      }
      if (oldFont) ::SelectObject(dc, oldFont);
      break;
    }
  }
}

// Label.

LRESULT Label::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning TRUE keeps DefWindowProc from setting the class's arrow cursor.
  if (message == WM_SETCURSOR && model_.Cursor == TCursor::crHandPoint) {
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32649) /* IDC_HAND */));
    return TRUE;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

void Label::PaintBackground(HDC dc, const RECT& /*area*/) { PaintParentBackground(dc); }

void Label::PaintContents(HDC dc, const RECT& client) {
  const std::wstring text = Wide(model_.Caption);
  if (text.empty()) return;
  const HGDIOBJ oldFont = ::SelectObject(dc, fonts_.Get(model_.Font));
  ::SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX draws '&' as it stands.
  UINT format = DT_NOPREFIX | DT_TOP | (model_.WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  switch (model_.Alignment) {
    case TAlignment::taLeftJustify: format |= DT_LEFT; break;
    case TAlignment::taRightJustify: format |= DT_RIGHT; break;
    case TAlignment::taCenter: format |= DT_CENTER; break;
  }
  RECT r = client;
  // The shadow is drawn first, ShadowSize converted through Px, so the caption covers it.
  if (shadow_ && shadow_->ShadowSize > 0) {
    RECT below = r;
    const int offset = fonts_.Scaling().Px(shadow_->ShadowSize);
    ::OffsetRect(&below, offset, offset);
    ::SetTextColor(dc, ToColorRef(shadow_->ShadowColor));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &below, format);
  }
  ::SetTextColor(dc, model_.Enabled ? ToColorRef(model_.Font.Color) : ::GetSysColor(COLOR_GRAYTEXT));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  ::SelectObject(dc, oldFont);
}

// PictureBox.

void PictureBox::SetPicture(std::shared_ptr<const Picture> picture) {
  picture_ = std::move(picture);
  // Before Create there is no handle; the picture is kept and drawn at the first paint.
  if (Handle()) ::InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT PictureBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK && onDoubleClick) {
    onDoubleClick();
    return 0;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

void PictureBox::PaintBackground(HDC dc, const RECT& /*area*/) { PaintParentBackground(dc); }

void PictureBox::PaintContents(HDC dc, const RECT& /*client*/) {
  // The picture is drawn at the top left corner; any area it leaves uncovered keeps the parent's
  // background.
  if (picture_) picture_->Draw(dc, 0, 0, scale_);
}

// GradientPanel.

void GradientPanel::PaintBackground(HDC dc, const RECT& area) {
  // System colours become plain RGB values before GradientBands sees them.
  const auto plain = [](TColor color) { return static_cast<TColor>(ToColorRef(color)); };
  std::vector<TRIVERTEX> corners;
  std::vector<GRADIENT_RECT> rects;
  for (const GradientBand& band :
       GradientBands(plain(model_.StartColor), plain(model_.EndColor), area.bottom - area.top)) {
    // Bands of no height are skipped.
    if (band.bottom <= band.top) continue;
    // GradientFill takes 16-bit channels, so 0xFF becomes 0xFF00.
    const auto channel = [](uint8_t value) { return static_cast<COLOR16>(value << 8); };
    const COLOR16 r = channel(band.color.r), g = channel(band.color.g), b = channel(band.color.b);
    // Each band has a top-left and a bottom-right vertex of the same colour, so every rectangle is
    // filled solid.
    const auto first = static_cast<ULONG>(corners.size());
    corners.push_back({area.left, area.top + band.top, r, g, b, 0});
    corners.push_back({area.right, area.top + band.bottom, r, g, b, 0});
    rects.push_back({first, first + 1});
  }
  // A zero-height area yields no rectangles, and then GradientFill is not called.
  if (!rects.empty())
    ::GradientFill(dc, corners.data(), static_cast<ULONG>(corners.size()), rects.data(),
                   static_cast<ULONG>(rects.size()), GRADIENT_FILL_RECT_V);
}

}  // namespace wux::win32
