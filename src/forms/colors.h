#pragma once
// Colours of the forms as the configuration writes them (0x00BBGGRR, red in
// the lowest byte; a value with the top bit set names a system display
// colour) and the gradient of the main screen.

#include <cstdint>
#include <vector>

namespace wux {

using TColor = int32_t;

// A few named colours the forms use (0x00BBGGRR).
constexpr TColor clBlackColor = 0x000000;
constexpr TColor clWhiteColor = 0xFFFFFF;
constexpr TColor clBlueColor = 0xFF0000;
constexpr TColor clNavy = 0x800000;
// System colours: 0x80000000 plus the display-colour index.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The red, green and blue a colour stands for; system colours take the
// values of the classic Windows scheme.
Rgb ColorToRgb(TColor color);

// One horizontal band of the main screen's gradient: rows [top, bottom).
struct GradientBand {
  int top = 0;
  int bottom = 0;
  Rgb color;
};

// The gradient from `from` at the top edge to `to` at the bottom edge of an
// area `height` pixels high: 255 bands of equal height (the last ones may be
// empty when the area is lower than 255 pixels), each channel interpolated
// linearly from the first band to the last.
std::vector<GradientBand> GradientBands(TColor from, TColor to, int height);
inline constexpr int kGradientSteps = 255;

}  // namespace wux
