/*
 * Converts the forms' model values for Qt: ANSI text goes through the host code page and UTF-8,
 * and memo lines become one LF-joined text and back. TColor values become QColor, with system
 * colours looked up in the application's palette, and TFont becomes QFont with look-alike faces.
 * The functions keep no state of their own; the palette and the font database are read at each
 * call, so results follow the running QApplication.
 */
#include "ui/qt/qt_convert.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

#include "platform/code_page.h"

namespace wux::qt {
namespace {

// Windows display colour index -> palette role, for the indexes a palette
// has a counterpart for.
struct SystemRole {
  // The low byte of a system colour value; an index with no entry here gets no palette lookup.
  int index;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};
// Several indexes share one role (2 and 13 both give Highlight, 6 and 21 both Shadow), so
// different system colours can come out the same.
constexpr std::array<SystemRole, 20> kSystemRoles{{
    {0, QPalette::Active, QPalette::Button},            // scroll bar
    {2, QPalette::Active, QPalette::Highlight},         // active caption
    {4, QPalette::Active, QPalette::Window},            // menu
    {5, QPalette::Active, QPalette::Base},              // window
    {6, QPalette::Active, QPalette::Shadow},            // window frame
    {7, QPalette::Active, QPalette::WindowText},        // menu text
    {8, QPalette::Active, QPalette::Text},              // window text
    {9, QPalette::Active, QPalette::HighlightedText},   // caption text
    {12, QPalette::Active, QPalette::Mid},              // application workspace
    {13, QPalette::Active, QPalette::Highlight},        // highlight
    {14, QPalette::Active, QPalette::HighlightedText},  // highlight text
    {15, QPalette::Active, QPalette::Button},           // button face
    {16, QPalette::Active, QPalette::Dark},             // button shadow
    {17, QPalette::Disabled, QPalette::Text},           // grey text
    {18, QPalette::Active, QPalette::ButtonText},       // button text
    {20, QPalette::Active, QPalette::Light},            // 3-D highlight
    {21, QPalette::Active, QPalette::Shadow},           // 3-D dark shadow
    {22, QPalette::Active, QPalette::Midlight},         // 3-D light
    {23, QPalette::Active, QPalette::ToolTipText},      // info text
    {24, QPalette::Active, QPalette::ToolTipBase},      // info background
}};

// Faces that stand in for the classic Windows ones where those are missing.
struct FaceFallback {
  const char* face;
  // Tried in order; each list starts with the face itself, so that face is used wherever it is
  // installed.
  QStringList fallbacks;
  QFont::StyleHint hint;
  // Only Impact sets it, and only when Impact itself is missing does the font become bold.
  bool boldStandIn;  // the face is a heavy one: its stand-ins are made bold
};

// A function-local static rather than a constexpr array, because QStringList is not a literal
// type; it is built on the first call.
const std::array<FaceFallback, 5>& Fallbacks() {
  static const std::array<FaceFallback, 5> table{{
      {"Impact", {"Impact", "DejaVu Sans Condensed", "Liberation Sans Narrow"}, QFont::SansSerif, true},
      {"Times New Roman",
       {"Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", "DejaVu Serif"},
       QFont::Serif,
       false},
      {"MS Sans Serif",
       {"MS Sans Serif", "Liberation Sans", "DejaVu Sans Condensed", "DejaVu Sans"},
       QFont::SansSerif,
       false},
      {"Arial", {"Arial", "Liberation Sans", "DejaVu Sans"}, QFont::SansSerif, false},
      {"Courier New", {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, QFont::Monospace, false},
  }};
  return table;
}

}  // namespace

QString ToQt(const std::string& ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

std::string FromQt(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) list.append(ToQt(line));
  return list.join(QLatin1Char('\n'));
}

std::vector<std::string> SplitLines(const QString& text) {
  std::vector<std::string> lines;
  // Empty text gives no lines rather than one empty line, so a single empty line joined by
  // JoinLines comes back as no lines.
  if (text.isEmpty()) return lines;
  // "a\r\nb\n" splits into "a\r", "b" and "", which gives the lines a, b and an empty last line.
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    lines.push_back(FromQt(line));
  }
  return lines;
}

QColor ToQColor(TColor color) {
  // A system colour has the top bit set; its low byte is looked up in kSystemRoles and answered
  // from the current application palette.
  if (static_cast<uint32_t>(color) & 0x80000000u) {
    const int index = static_cast<int>(static_cast<uint32_t>(color) & 0xFFu);
    for (const SystemRole& r : kSystemRoles)
      if (r.index == index) return QApplication::palette().color(r.group, r.role);
  }
  // Plain colours, and system colours whose index has no entry, go through ColorToRgb.
  const Rgb rgb = ColorToRgb(color);
  return QColor(rgb.r, rgb.g, rgb.b);
}

TColor ResolveColor(TColor color) {
  const QColor c = ToQColor(color);
  // Packs the components as 0x00BBGGRR: red 0x12, green 0x34 and blue 0x56 give 0x563412.
  return static_cast<TColor>(c.red() | c.green() << 8 | c.blue() << 16);
}

QFont ToQFont(const TFont& font) {
  QFont f;
  QStringList families{ToQt(font.Name)};
  QFont::StyleHint hint = QFont::AnyStyle;
  bool bold = font.Bold;
  // Every entry is checked, not just up to the first match.
  for (const FaceFallback& entry : Fallbacks()) {
    if (SameText(font.Name, entry.face)) {
      families = entry.fallbacks;
      hint = entry.hint;
      bold = bold || (entry.boldStandIn && !QFontDatabase::hasFamily(families.front()));
    }
  }
  f.setFamilies(families);
  f.setStyleHint(hint);
  // A height of zero or less still gives a 1-pixel font, since Qt rejects pixel sizes below 1.
  f.setPixelSize(std::max(1, font.PixelHeight()));
  f.setBold(bold);
  return f;
}

}  // namespace wux::qt
