// Text from a set or a log on a terminal: control characters shown, never sent.

#include <gtest/gtest.h>

#include "platform/terminal_text.h"

namespace wux::test {
namespace {

// One input and its two expected renderings: oneLine comes from the default layout, where every
// control character, line breaks included, becomes an escape; lines comes from TextLayout::Lines,
// which keeps tabs and newlines, turns CRLF into a newline and still escapes a lone carriage
// return.
struct TerminalCase {
  const char* what;
  std::string text;
  std::string oneLine;
  std::string lines;
};

TEST(TerminalTextTest, ShowsControlCharactersAsEscapes) {
  // Tab, CR and LF get letter escapes, and other control bytes get a backslash and three octal
  // digits, so ESC shows as \033 and DEL as \177. C1 controls are escaped byte by byte in their
  // UTF-8 form, while U+00A0, other text and a lone trailing lead byte pass through unchanged.
  const TerminalCase cases[] = {
      {"plain text and a Windows path", "C:\\Spiele f\u00fcr Kinder\\\u65e5\u8a18.txt",
       "C:\\Spiele f\u00fcr Kinder\\\u65e5\u8a18.txt", "C:\\Spiele f\u00fcr Kinder\\\u65e5\u8a18.txt"},
      {"window title sequence",
       "a\x1b]2;pwned\x07"
       "b.txt",
       "a\\033]2;pwned\\007b.txt", "a\\033]2;pwned\\007b.txt"},
      {"clear screen", "\x1b[2J\x1b[H", "\\033[2J\\033[H", "\\033[2J\\033[H"},
      {"line breaks and tabs", "one\ttwo\r\nthree\nfour", "one\\ttwo\\r\\nthree\\nfour", "one\ttwo\nthree\nfour"},
      {"a carriage return that would write over the line", "keep\rfake", "keep\\rfake", "keep\\rfake"},
      {"backspace, DEL and NUL",
       std::string("a\bb\x7f"
                   "c\0d",
                   7),
       "a\\010b\\177c\\000d", "a\\010b\\177c\\000d"},
      {"C1 control sequence introducer (U+009B)",
       "x\xc2\x9b"
       "2Jy",
       "x\\302\\2332Jy", "x\\302\\2332Jy"},
      {"C1 string terminator (U+009C) next to a letter of U+0080..U+00FF", "\xc2\x9c\xc2\xa0\xc3\xa9",
       "\\302\\234\xc2\xa0\xc3\xa9", "\\302\\234\xc2\xa0\xc3\xa9"},
      {"a lone lead byte at the end", "x\xc2", "x\xc2", "x\xc2"},
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TerminalText(c.text), c.oneLine);
    EXPECT_EQ(TerminalText(c.text, TextLayout::Lines), c.lines);
  }
}

}  // namespace
}  // namespace wux::test
