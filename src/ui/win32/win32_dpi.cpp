/*
 * Finds the DPI a window is drawn at and the outer bounds around a client rectangle, using
 * user32's per-window DPI functions where they exist and the screen-wide ones otherwise.
 */
#include "ui/win32/win32_dpi.h"

namespace wux::win32 {
namespace {

// Functions of newer Windows versions, looked up once (user32 is always loaded).
template <class Function>
Function User32(const char* name) {
  // The result is null when user32 lacks the name. Going through void* lets the FARPROC become any
  // function pointer type.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

int ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  // A zero or failed reading falls back to the forms' 96 DPI.
  return dpi > 0 ? dpi : kModelDpi;
}

}  // namespace

int WindowDpi(HWND window) {
  static const auto forWindow = User32<GetDpiForWindowFunction>("GetDpiForWindow");
  if (window && forWindow)
    if (const UINT dpi = forWindow(window); dpi > 0) return static_cast<int>(dpi);
  return ScreenDpi();
}

RECT FrameAround(RECT client, HWND window, int dpi) {
  static const auto adjust = User32<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  // Without the per-DPI function, or when it fails, the frame is sized for the system DPI. No menu
  // is counted in either case.
  if (!adjust || !adjust(&client, style, FALSE, exStyle, static_cast<UINT>(dpi)))
    ::AdjustWindowRectEx(&client, style, FALSE, exStyle);
  return client;
}

}  // namespace wux::win32
