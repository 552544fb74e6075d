#pragma once
// The boundary between the forms' model values and Qt: ANSI text, colours
// (0x00BBGGRR, system colours from the palette) and fonts.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <vector>

#include "forms/colors.h"
#include "forms/controls.h"

namespace wux::qt {

// ANSI text of the host code page to and from Qt strings.
QString ToQt(const std::string& ansi);
std::string FromQt(const QString& text);

// Memo lines as one text, and back (lines end at LF; a CR before it goes).
QString JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(const QString& text);

// A colour: plain ones by their red, green and blue; a system colour (top
// bit set) from the matching role of the application's palette.
QColor ToQColor(TColor color);
// The same as a plain 0x00BBGGRR value, for code that mixes colours.
TColor ResolveColor(TColor color);

// A font: the face (with look-alike faces where it is missing), the
// character height in pixels and the weight. The colour is not part of it.
QFont ToQFont(const TFont& font);

}  // namespace wux::qt
