/*
 * Makes UTF-8 text safe to print byte by byte: bytes from 0x20 up pass unchanged, C0 controls, DEL
 * and the two-byte C1 controls become escapes, and the Lines layout also keeps LF, tab and CR LF
 * line ends.
 */
#include "platform/terminal_text.h"

namespace wux {
namespace {

// Three octal digits, top two bits first: ESC (0x1B) gives \033, and 0xC2 gives \302.
void AppendOctal(std::string& out, unsigned char c) {
  out += '\\';
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + ((c >> 3) & 7));
  out += static_cast<char>('0' + (c & 7));
}

void AppendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default: AppendOctal(out, c);
  }
}

}  // namespace

std::string TerminalText(std::string_view utf8, TextLayout layout) {
  std::string out;
  out.reserve(utf8.size());
  const bool lines = layout == TextLayout::Lines;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x20 && c != 0x7F && c != 0xC2) {
      out += static_cast<char>(c);
    } else if (c == 0xC2) {
      // U+0080..U+009F are the C1 controls (CSI, OSC, ...), two bytes each.
      const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
      // C2 85 becomes \302\205; in C2 A9 only C2 is written here, and A9 passes on the next round
      // as an ordinary byte.
      if (next >= 0x80 && next <= 0x9F) {
        AppendOctal(out, c);
        AppendOctal(out, next);
        ++i;
      } else {
        out += static_cast<char>(c);
      }
    } else if (lines && (c == '\n' || c == '\t')) {
      out += static_cast<char>(c);
    } else if (lines && c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      // CR LF ends a line like LF.
    } else {
      AppendEscape(out, c);
    }
  }
  return out;
}

}  // namespace wux
