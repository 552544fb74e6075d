#pragma once
// Text that came from an install set, an uninstall log or a prefix (names,
// captions, the licence) printed on a terminal. Such text may hold control
// characters that a terminal would obey: ESC sequences that move the cursor,
// clear the screen or set the window title, a carriage return that writes
// over what was printed. Every program and front end that prints such text
// passes it through TerminalText first, which shows each control character
// as an escape (as `ls -b` does) instead of sending it.

#include <string>
#include <string_view>

namespace wux {

enum class TextLayout {
  OneLine,  // a name or a line: line breaks and tabs are shown as escapes too
  Lines,    // running text: line breaks (LF or CR LF) and tabs are kept
};

// The UTF-8 text with every control character made visible: C0 codes and
// DEL as \t, \n, \r or a three-digit octal escape (\033), C1 codes
// (U+0080..U+009F) as the octal escapes of their two bytes. Everything else
// is kept byte for byte.
std::string TerminalText(std::string_view utf8, TextLayout layout = TextLayout::OneLine);

}  // namespace wux
