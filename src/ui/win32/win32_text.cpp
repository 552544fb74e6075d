/*
 * Converts text between the set's code page and Win32's UTF-16 by way of UTF-8, reads window text,
 * joins and splits lines, maps form colors, and caches brushes and fonts. Fonts are made at the
 * DPI of the shared Scale and cached per DPI, so LineExtent measures in the current scale's
 * pixels.
 */
#include "ui/win32/win32_text.h"

#include "platform/code_page.h"

namespace wux::win32 {
namespace {

std::wstring FromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

}  // namespace

std::string ToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// The platform layer knows the set's code page; UTF-8 is the common ground.
std::wstring Wide(const std::string& ansi) { return FromUtf8(AnsiToUtf8(ansi)); }

std::string Ansi(const std::wstring& text) { return Utf8ToAnsi(ToUtf8(text)); }

std::wstring WindowText(HWND window) {
  // The extra character is room for the terminator. The resize keeps only the characters that were
  // copied.
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring JoinLines(const std::vector<std::string>& lines) {
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // {"a","b"} becomes L"a\r\nb", with nothing after the last line.
    if (i) text += L"\r\n";
    text += Wide(lines[i]);
  }
  return text;
}

std::vector<std::string> SplitLines(const std::wstring& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(L'\n', start);
    std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    // Only a carriage return just before a newline is dropped. L"a\r\nb\n" gives "a", "b" and a
    // final empty line.
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(Ansi(line));
    if (end == std::wstring::npos) return lines;
    start = end + 1;
  }
}

COLORREF ToColorRef(TColor color) {
  const auto bits = static_cast<uint32_t>(color);
  // With the top bit set, the low byte is a system color index; otherwise the low 24 bits are the
  // COLORREF.
  if (bits & 0x80000000u) return ::GetSysColor(static_cast<int>(bits & 0xFFu));
  return bits & 0x00FFFFFFu;
}

HBRUSH BrushCache::Get(COLORREF color) {
  auto& brush = brushes_[color];
  if (!brush) brush.reset(::CreateSolidBrush(color));
  return brush.get();
}

HFONT FontCache::Get(const TFont& font) {
  // The DPI is part of the key, so after a DPI change new fonts are made and the old ones stay
  // cached.
  auto& made = fonts_[{font.Name, font.Height, font.Bold, scale_.dpi}];
  if (!made) {
    LOGFONTW wanted{};
    // Height 8 at 120 DPI gives -10; max keeps the height at least one pixel.
    wanted.lfHeight = -std::max(1, scale_.Px(font.Height));  // character height, without the internal leading
    wanted.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfQuality = DEFAULT_QUALITY;
    wanted.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = Wide(font.Name);
    // Names longer than 31 characters are cut, and the zeroed struct keeps the name terminated.
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    made.reset(::CreateFontIndirectW(&wanted));
  }
  return made.get();
}

SIZE LineExtent(FontCache& fonts, const TFont& font, const std::wstring& text) {
  const HDC dc = ::GetDC(nullptr);
  const HGDIOBJ old = ::SelectObject(dc, fonts.Get(font));
  SIZE size{};
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The height is the font's full line height from its metrics, not the extent's.
  size.cy = metrics.tmHeight;
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace wux::win32
