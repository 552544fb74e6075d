#pragma once
// The boundary between the forms' model values and Win32: ANSI text to and
// from UTF-16, memo lines, colours (0x00BBGGRR is a COLORREF already; a
// system colour comes from GetSysColor) and fonts, which are made once per
// face, height and weight and kept for the run.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "forms/colors.h"
#include "forms/controls.h"
#include "ui/win32/win32_dpi.h"

namespace wux::win32 {

// ANSI text of the host code page to and from UTF-16.
std::wstring Wide(const std::string& ansi);
std::string Ansi(const std::wstring& text);
// UTF-16 to UTF-8 (what a user typed, before it meets the code page).
std::string ToUtf8(const std::wstring& wide);

// The text of a window, as UTF-16.
std::wstring WindowText(HWND window);

// Memo lines as one text with CR LF between them, and back.
std::wstring JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(const std::wstring& text);

// A model colour as a plain RGB value: system colours through GetSysColor.
COLORREF ToColorRef(TColor color);

// Deletes a GDI object when it goes.
struct GdiDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
template <class Handle>
using GdiHandle = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleter>;

// Solid brushes by colour, made on first use.
class BrushCache {
public:
  HBRUSH Get(COLORREF color);

private:
  std::map<COLORREF, GdiHandle<HBRUSH>> brushes_;
};

// The fonts of the forms by face, pixel height and weight, made at the
// DPI of `scale` (which changes when the windows move to another screen).
// The classic faces the forms name are looked for under their own names
// first; Windows and Wine substitute a face they lack.
class FontCache {
public:
  explicit FontCache(const Scale& scale) : scale_(scale) {}
  HFONT Get(const TFont& font);
  const Scale& Scaling() const { return scale_; }

private:
  const Scale& scale_;
  std::map<std::tuple<std::string, int, bool, int>, GdiHandle<HFONT>> fonts_;
};

// The extent of one line of text in a font: its width and the font's
// line height.
SIZE LineExtent(FontCache& fonts, const TFont& font, const std::wstring& text);

}  // namespace wux::win32
