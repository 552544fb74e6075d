// The boundary pieces of the Win32 front end: text and memo lines between
// ANSI and UTF-16, colours, and the pictures a set names read through OLE.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "ui/win32/win32_pictures.h"
#include "ui/win32/win32_text.h"

namespace wux::test {
namespace {

using namespace win32;

TEST(Win32Text, AnsiTextCrossesToUtf16AndBack) {
  SetCodePage("1252");
  const struct {
    std::string ansi;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"C:\\Program Files\\WUX Demo", L"C:\\Program Files\\WUX Demo"},
      {"Caf\xE9 \x80 5", L"Caf\u00E9 \u20AC 5"},  // é and the euro sign of code page 1252
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wide(c.ansi), c.wide) << c.ansi;
    EXPECT_EQ(Ansi(c.wide), c.ansi) << c.ansi;
  }
}

TEST(Win32Text, MemoLinesJoinWithCrLfAndSplitOnLf) {
  const struct {
    std::vector<std::string> lines;
    std::wstring text;
  } cases[] = {
      {{}, L""},
      {{"one"}, L"one"},
      {{"one", "", "three"}, L"one\r\n\r\nthree"},
      {{"trailing", ""}, L"trailing\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinLines(c.lines), c.text);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
  // What a user types may end lines with a bare LF.
  EXPECT_EQ(SplitLines(L"a\nb\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Win32Text, ColoursArePlainRgbOrTheSystemsColour) {
  EXPECT_EQ(ToColorRef(0x00804000), RGB(0x00, 0x40, 0x80));
  EXPECT_EQ(ToColorRef(clWhiteColor), RGB(255, 255, 255));
  EXPECT_EQ(ToColorRef(clBtnFace), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ToColorRef(clWindowText), ::GetSysColor(COLOR_WINDOWTEXT));
}

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit Windows bitmap file of `width` x `height` grey pixels.
std::string BitmapFile(int width, int height) {
  const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u, pixels = row * static_cast<uint32_t>(height);
  std::string file = "BM";
  PutLe(file, 54 + pixels, 4);
  PutLe(file, 0, 4);
  PutLe(file, 54, 4);
  for (uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) PutLe(file, v, 4);
  PutLe(file, 1, 2);
  PutLe(file, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(file, 0, 4);
  file.append(pixels, '\x80');
  return file;
}

// An icon file with one 32-bit image of `size` x `size` pixels.
std::string IconFile(int size) {
  const auto n = static_cast<uint32_t>(size);
  const uint32_t colour = n * n * 4, mask = ((n + 31) / 32 * 4) * n, image = 40 + colour + mask;
  std::string file;
  for (uint32_t v : {0u, 1u, 1u}) PutLe(file, v, 2);  // reserved, icon, one image
  file += static_cast<char>(size);
  file += static_cast<char>(size);
  PutLe(file, 0, 2);  // no palette, reserved
  PutLe(file, 1, 2);  // planes
  PutLe(file, 32, 2);
  PutLe(file, image, 4);
  PutLe(file, 22, 4);
  for (uint32_t v : {40u, n, 2 * n}) PutLe(file, v, 4);  // the height counts the mask too
  PutLe(file, 1, 2);
  PutLe(file, 32, 2);
  for (int i = 0; i < 6; ++i) PutLe(file, 0, 4);
  for (uint32_t i = 0; i < n * n; ++i) PutLe(file, 0xFF2060A0u, 4);
  file.append(mask, '\0');
  return file;
}

TEST(Win32Pictures, PicturesOfASetAreReadFromTheirBytes) {
  const struct {
    const char* name;
    std::string data;
    SIZE size;
  } cases[] = {
      {"bitmap", BitmapFile(7, 3), {7, 3}},
      {"icon", IconFile(16), {16, 16}},
  };
  for (const auto& c : cases) {
    TPicture picture;
    picture.FileName = c.name;
    picture.Data = c.data;
    const auto loaded = LoadedPicture(picture);
    ASSERT_NE(loaded, nullptr) << c.name;
    EXPECT_EQ(loaded->Size().cx, c.size.cx) << c.name;
    EXPECT_EQ(loaded->Size().cy, c.size.cy) << c.name;
  }
}

// A picture keeps the size the forms gave it (a bitmap's pixels at 96 DPI),
// not OLE's measure, which follows the screen's DPI; it is scaled when drawn.
TEST(Win32Pictures, ThePicturesSizeIsTheFormsNotOles) {
  TPicture picture;
  picture.Data = BitmapFile(60, 40);
  picture.Width = 90;  // not the file's 60 x 40, so that the two can be told apart
  picture.Height = 60;
  const auto loaded = LoadedPicture(picture);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Size().cx, 90);
  EXPECT_EQ(loaded->Size().cy, 60);
}

TEST(Win32Pictures, BytesThatAreNoPictureGiveNone) {
  for (const std::string& data : {std::string(), std::string("BM"), std::string(200, 'x')}) {
    TPicture picture;
    picture.Data = data;
    EXPECT_EQ(LoadedPicture(picture), nullptr) << data.size() << " bytes";
  }
}

}  // namespace
}  // namespace wux::test
