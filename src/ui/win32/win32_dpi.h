#pragma once
// Dots per inch. The forms lay their windows out in pixels of a 96-DPI
// screen; the windows are drawn at the DPI of the screen they are on, every
// position, size, font and picture scaled by the same factor.

#include <windows.h>

namespace wux::win32 {

inline constexpr int kModelDpi = 96;

struct Scale {
  int dpi = kModelDpi;
  // A length of the forms in pixels of this screen, and back.
  int Px(int model) const { return ::MulDiv(model, dpi, kModelDpi); }
  int Model(int device) const { return ::MulDiv(device, kModelDpi, dpi); }
  SIZE Px(SIZE model) const { return {Px(model.cx), Px(model.cy)}; }
  RECT Px(const RECT& model) const { return {Px(model.left), Px(model.top), Px(model.right), Px(model.bottom)}; }
};

// The DPI a window is drawn at (GetDpiForWindow where Windows has it, the
// screen's otherwise); the screen's for nullptr.
int WindowDpi(HWND window);

// The outer bounds of a window whose client area is `client`, with the
// frame of its styles at a DPI.
RECT FrameAround(RECT client, HWND window, int dpi);

}  // namespace wux::win32
