#include "forms/front_end.h"

#include <chrono>

#include "forms/controls.h"

namespace wux {

int64_t FrontEnd::TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TextExtent FrontEnd::MeasureText(const TFont& font, const std::string& text) {
  // Line height a little above the character height; average glyph about
  // half as wide as high.
  const int height = font.PixelHeight();
  return {static_cast<int>(text.size()) * height / 2, height + (height + 4) / 5};
}

}  // namespace wux
