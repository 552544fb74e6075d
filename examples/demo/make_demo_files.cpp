// wux-demo-files PACKAGE_DIR MEDIA_DIR: writes the files of the demo package
// that are not kept in the repository, the same bytes on every run:
//   PACKAGE_DIR/demo.bmp   the picture the main screen shows ("Bitmap File")
//   PACKAGE_DIR/demo.ico   the icon of the shortcuts
//   MEDIA_DIR/intro.dat    random bytes that do not compress, so that the
//   MEDIA_DIR/music.dat    packed set needs three 1.44 MB segments

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// A picture in memory, top row first.
class Canvas {
public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y * width_ + x)] = c;
  }
  Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  void Fill(int x0, int y0, int w, int h, Rgb c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
  }

private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

Rgb Mix(Rgb a, Rgb b, int num, int den) {
  auto mix = [&](uint8_t p, uint8_t q) { return static_cast<uint8_t>(p + (q - p) * num / den); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void VerticalGradient(Canvas& c, Rgb top, Rgb bottom) {
  for (int y = 0; y < c.Height(); ++y) c.Fill(0, y, c.Width(), 1, Mix(top, bottom, y, c.Height() - 1));
}

// Capital letters of a 5 x 7 pixel font, one row per byte, bit 4 the left column.
using Glyph = std::array<uint8_t, 7>;
Glyph GlyphOf(char ch) {
  switch (ch) {
    case 'A': return {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
    case 'C': return {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E};
    case 'D': return {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E};
    case 'E': return {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
    case 'G': return {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F};
    case 'K': return {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11};
    case 'M': return {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11};
    case 'O': return {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    case 'P': return {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10};
    case 'U': return {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    case 'W': return {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A};
    case 'X': return {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11};
    default: return {};
  }
}

// Width of a text drawn at `scale`: 5 columns a letter, one column between letters.
int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

void DrawText(Canvas& c, const std::string& text, int x, int y, int scale, Rgb colour) {
  for (char ch : text) {
    const Glyph g = GlyphOf(ch);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[static_cast<size_t>(row)] & (0x10 >> col)) c.Fill(x + col * scale, y + row * scale, scale, scale, colour);
    x += 6 * scale;
  }
}

// Centred text with a shadow `offset` pixels to the right and below.
void DrawCentredText(Canvas& c, const std::string& text, int y, int scale, Rgb colour, Rgb shadow, int offset) {
  const int x = (c.Width() - TextWidth(text, scale)) / 2;
  DrawText(c, text, x + offset, y + offset, scale, shadow);
  DrawText(c, text, x, y, scale, colour);
}

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutInfoHeader(std::string& out, int width, int height, int bitCount, uint32_t imageSize) {
  PutLe(out, 40, 4);  // biSize
  PutLe(out, static_cast<uint32_t>(width), 4);
  PutLe(out, static_cast<uint32_t>(height), 4);
  PutLe(out, 1, 2);  // biPlanes
  PutLe(out, static_cast<uint32_t>(bitCount), 2);
  PutLe(out, 0, 4);  // BI_RGB
  PutLe(out, imageSize, 4);
  PutLe(out, 2835, 4);  // 72 dots per inch
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
}

// A 24-bit Windows bitmap, rows bottom-up, each padded to four bytes.
std::string BitmapFile(const Canvas& c) {
  const int stride = (c.Width() * 3 + 3) & ~3;
  const auto imageSize = static_cast<uint32_t>(stride * c.Height());
  std::string out = "BM";
  PutLe(out, 14 + 40 + imageSize, 4);
  PutLe(out, 0, 4);
  PutLe(out, 14 + 40, 4);
  PutInfoHeader(out, c.Width(), c.Height(), 24, imageSize);
  for (int y = c.Height() - 1; y >= 0; --y) {
    const size_t start = out.size();
    for (int x = 0; x < c.Width(); ++x) {
      const Rgb p = c.At(x, y);
      out += static_cast<char>(p.b);
      out += static_cast<char>(p.g);
      out += static_cast<char>(p.r);
    }
    out.append(static_cast<size_t>(stride) - (out.size() - start), '\0');
  }
  return out;
}

// An icon file with one 32-bit image; pixels where `opaque` is false are
// transparent (alpha 0 and set in the AND mask).
std::string IconFile(const Canvas& c, const std::vector<bool>& opaque) {
  const int w = c.Width(), h = c.Height();
  const int maskStride = ((w + 31) / 32) * 4;
  const auto imageSize = static_cast<uint32_t>(w * h * 4 + maskStride * h);
  std::string out;
  PutLe(out, 0, 2);  // reserved
  PutLe(out, 1, 2);  // an icon
  PutLe(out, 1, 2);  // one image
  out += static_cast<char>(w);
  out += static_cast<char>(h);
  out += '\0';  // no palette
  out += '\0';
  PutLe(out, 1, 2);   // planes
  PutLe(out, 32, 2);  // bits per pixel
  PutLe(out, 40 + imageSize, 4);
  PutLe(out, 6 + 16, 4);
  PutInfoHeader(out, w, 2 * h, 32, imageSize);  // the height counts the colour image and the mask
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const Rgb p = c.At(x, y);
      const bool shown = opaque[static_cast<size_t>(y * w + x)];
      out += static_cast<char>(p.b);
      out += static_cast<char>(p.g);
      out += static_cast<char>(p.r);
      out += static_cast<char>(shown ? 0xFF : 0x00);
    }
  for (int y = h - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(maskStride), '\0');
    for (int x = 0; x < w; ++x)
      if (!opaque[static_cast<size_t>(y * w + x)])
        row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    out += row;
  }
  return out;
}

std::string Picture() {
  Canvas c(256, 112);
  VerticalGradient(c, {0xE0, 0xF4, 0xFF}, {0x30, 0x80, 0xC0});
  // A frame of two shades.
  const Rgb dark{0x10, 0x30, 0x60}, light{0xFF, 0xFF, 0xFF};
  c.Fill(0, 0, c.Width(), 2, light);
  c.Fill(0, 0, 2, c.Height(), light);
  c.Fill(0, c.Height() - 2, c.Width(), 2, dark);
  c.Fill(c.Width() - 2, 0, 2, c.Height(), dark);
  DrawCentredText(c, "WUX", 10, 8, {0x10, 0x40, 0x90}, {0xFF, 0xFF, 0xFF}, 3);
  DrawCentredText(c, "DEMO PACKAGE", 80, 3, {0xFF, 0xFF, 0xFF}, dark, 2);
  return BitmapFile(c);
}

std::string Icon() {
  Canvas c(32, 32);
  VerticalGradient(c, {0x40, 0xA0, 0xFF}, {0x10, 0x30, 0x80});
  DrawText(c, "W", 6, 2, 4, {0xFF, 0xFF, 0xFF});
  // Rounded corners: the corner pixels outside a radius of 5 are transparent.
  std::vector<bool> opaque(32 * 32, true);
  const int r = 5;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = x < r ? r - x : x > 31 - r ? x - (31 - r) : 0;
      const int dy = y < r ? r - y : y > 31 - r ? y - (31 - r) : 0;
      if (dx * dx + dy * dy > r * r) opaque[static_cast<size_t>(y * 32 + x)] = false;
    }
  return IconFile(c, opaque);
}

// Bytes that no compressor can shorten: the xorshift64* generator.
std::string RandomBytes(uint64_t seed, size_t count) {
  std::string out;
  out.reserve(count);
  uint64_t s = seed;
  while (out.size() < count) {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    uint64_t v = s * 0x2545F4914F6CDD1DULL;
    for (int i = 0; i < 8 && out.size() < count; ++i, v >>= 8) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "wux-demo-files: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wux-demo-files PACKAGE_DIR MEDIA_DIR\n"
                 "Writes demo.bmp and demo.ico into PACKAGE_DIR, intro.dat and music.dat into MEDIA_DIR.\n";
    return 2;
  }
  const std::string package = argv[1], media = argv[2];
  const bool ok = WriteFile(package + "/demo.bmp", Picture()) && WriteFile(package + "/demo.ico", Icon()) &&
                  WriteFile(media + "/intro.dat", RandomBytes(0x5755582044454D4FULL, 1650000)) &&
                  WriteFile(media + "/music.dat", RandomBytes(0x3134344D42000001ULL, 1600000));
  return ok ? 0 : 1;
}
