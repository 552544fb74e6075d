/*
 * Turns configuration colour values into red, green and blue, and cuts a vertical gradient into
 * kGradientSteps horizontal bands. ColorToRgb resolves system colours through a fixed table and
 * splits plain ones into bytes. GradientBands converts both ends once, then interpolates each
 * channel band by band.
 */
#include "forms/colors.h"

#include <array>

namespace wux {
namespace {

// The classic Windows display colours, by COLOR_* index, as 0x00BBGGRR.
constexpr std::array<TColor, 31> kSystemColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC8D0D4,
    0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040,
    0xC8D0D4, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4,
};

// Red comes from the lowest byte, green from the next and blue from the third; the top byte is
// dropped. For example, 0x800000 gives r 0, g 0, b 0x80.
Rgb Split(uint32_t bgr) {
  return Rgb{static_cast<uint8_t>(bgr & 0xFF), static_cast<uint8_t>((bgr >> 8) & 0xFF),
             static_cast<uint8_t>((bgr >> 16) & 0xFF)};
}

// Step 0 gives `from` and step == last gives `to`, and the division truncates toward zero. From
// 255 to 0 at step 127 of 254 gives 255 + (-32385 / 254) = 255 - 127 = 128.
uint8_t Mix(uint8_t from, uint8_t to, int step, int last) {
  return static_cast<uint8_t>(from + (static_cast<int>(to) - from) * step / last);
}

}  // namespace

Rgb ColorToRgb(TColor color) {
  const auto value = static_cast<uint32_t>(color);
  // With the top bit set, only the low byte is used as the index. An index of 31 or more gives
  // black (all zero).
  if (value & 0x80000000u) {
    const uint32_t index = value & 0xFF;
    return index < kSystemColors.size() ? Split(static_cast<uint32_t>(kSystemColors[index])) : Rgb{};
  }
  return Split(value);
}

std::vector<GradientBand> GradientBands(TColor from, TColor to, int height) {
  const Rgb a = ColorToRgb(from);
  const Rgb b = ColorToRgb(to);
  std::vector<GradientBand> bands;
  bands.reserve(kGradientSteps);
  const int last = kGradientSteps - 1;
  for (int i = 0; i < kGradientSteps; ++i) {
    GradientBand band;
    // Heights are multiplied in 64 bits. Each band's bottom equals the next band's top, so the
    // bands cover every row without gaps. A height of 510 gives rows [2i, 2i+2) for band i. A
    // height of 100 gives band 0 the empty range [0, 0).
    band.top = static_cast<int>(static_cast<int64_t>(height) * i / kGradientSteps);
    band.bottom = static_cast<int>(static_cast<int64_t>(height) * (i + 1) / kGradientSteps);
    band.color = Rgb{Mix(a.r, b.r, i, last), Mix(a.g, b.g, i, last), Mix(a.b, b.b, i, last)};
    bands.push_back(band);
  }
  return bands;
}

}  // namespace wux
