#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/exceptions.h"

namespace wux::test {
namespace {

class CodePageTest : public ::testing::Test {
protected:
  void TearDown() override { SetCodePage("1252"); }
};

TEST_F(CodePageTest, ConvertsAnsiNamesToUtf8AndBack) {
  EXPECT_EQ(AnsiToUtf8("Caf\xE9 \x80"), "Caf\u00e9 \u20ac");
  EXPECT_EQ(Utf8ToAnsi("Caf\u00e9 \u20ac"), "Caf\xE9 \x80");
  EXPECT_EQ(Utf8ToAnsi("\u4e2d"), "?");  // not in Windows-1252
  SetCodePage("437");
  EXPECT_EQ(AnsiToUtf8("\x82"), "\u00e9");
  SetCodePage("932");
  EXPECT_EQ(AnsiToUtf8("\x93\xfa\x96\x7b"), "\u65e5\u672c");
  EXPECT_THROW(SetCodePage("no-such-page"), Exception);
}

TEST_F(CodePageTest, UpperCasesTheWholeCodePageOrAsciiOnly) {
  EXPECT_EQ(AnsiUpperCase("setup.exe \xE9\xFF"), "SETUP.EXE \xC9\x9F");
  EXPECT_EQ(UpperCase("setup.exe \xE9"), "SETUP.EXE \xE9");
  EXPECT_TRUE(SameText("ReadMe.Txt", "README.TXT"));
  EXPECT_FALSE(SameText("readme.txt", "readme.tx"));
  EXPECT_TRUE(AnsiSameText("r\xE9sum\xE9", "R\xC9SUM\xC9"));
}

// In the double-byte code pages a character is one or two bytes: the second
// byte of a pair may be an ASCII letter (or a backslash), which must never be
// upper-cased on its own; two-byte letters change case as whole characters.
TEST_F(CodePageTest, UpperCasesCharactersNotBytesInDoubleBytePages) {
  const struct {
    const char* page;
    const char* text;
    const char* ansiUpper;  // AnsiUpperCase
    const char* upper;      // UpperCase: ASCII letters only
  } cases[] = {
      {"932", "\x83\x61.txt", "\x83\x61.TXT", "\x83\x61.TXT"},  // ヂ: its trail byte is 'a'
      {"932",
       "a\x83\x61"
       "b",
       "A\x83\x61"
       "B",
       "A\x83\x61"
       "B"},
      {"932", "\x82\x81", "\x82\x60", "\x82\x81"},                          // full-width a
      {"932", "\x83\xbf\x84\x70", "\x83\x9f\x84\x40", "\x83\xbf\x84\x70"},  // Greek alpha, Cyrillic a
      {"932", "x\x83", "X\x83", "X\x83"},                                   // a lead byte without its pair stays
      {"936", "\x81\x61z", "\x81\x61Z", "\x81\x61Z"},
      {"936", "\xa3\xe1", "\xa3\xc1", "\xa3\xe1"},
      {"949", "\x81\x61z", "\x81\x61Z", "\x81\x61Z"},
      {"949", "\xa5\xe1", "\xa5\xc1", "\xa5\xe1"},
      {"950", "\xa4\x61z", "\xa4\x61Z", "\xa4\x61Z"},
      {"950", "\xa3\x5c", "\xa3\x44", "\xa3\x5c"},  // alpha, whose trail byte is a backslash
  };
  for (const auto& c : cases) {
    SetCodePage(c.page);
    EXPECT_EQ(AnsiUpperCase(c.text), c.ansiUpper) << c.page << " " << c.text;
    EXPECT_EQ(UpperCase(c.text), c.upper) << c.page << " " << c.text;
  }
  SetCodePage("932");
  EXPECT_FALSE(AnsiSameText("\x83\x61", "\x83\x41"));  // ヂ and ア
  EXPECT_TRUE(IsLeadByte('\x83'));
  SetCodePage("1252");
  EXPECT_FALSE(IsLeadByte('\x83'));
}

TEST_F(CodePageTest, ExactConversionRefusesWhatTheCodePageCannotHold) {
  SetCodePage("949");
  EXPECT_EQ(AnsiToUtf8("\xa2\xe8"), "?");  // a pair the code page lacks
  SetCodePage("1252");
  EXPECT_EQ(Utf8ToAnsiExact("r\u00e9sum\u00e9.txt"), std::optional<std::string>("r\xE9sum\xE9.txt"));
  EXPECT_EQ(Utf8ToAnsiExact("\u65e5\u8a18.txt"), std::nullopt);
  EXPECT_EQ(Utf8ToAnsi("\u65e5\u8a18.txt"), "??.txt");
  SetCodePage("932");
  EXPECT_EQ(Utf8ToAnsiExact("\u65e5\u8a18.txt"), std::optional<std::string>("\x93\xfa\x8b\x4c.txt"));
  EXPECT_EQ(Utf8ToAnsiExact("\u0414\u043d\u0435\u0432\u043d\u0438\u043a \u00e9"), std::nullopt);
}

TEST_F(CodePageTest, GivenTextConvertsExactlyOrNamesTheCharacterThatDoesNot) {
  struct Case {
    const char* page;
    std::string utf8;
    std::string ansi;     // when it converts
    std::string problem;  // when it does not
  };
  const Case cases[] = {
      {"1252", "Gr\u00f6\u00dfe \u00fc",
       "Gr\xF6\xDF"
       "e \xFC",
       ""},
      {"1252", "plain", "plain", ""},
      {"1252", "\u20ac", "\x80", ""},
      {"1252", "C:\\\u041d\u0430\u0431\u043e\u0440\u044b", "",
       "the character '\u041d' (U+041D) is not in code page CP1252"},
      {"1252", "a\u0101", "", "the character '\u0101' (U+0101) is not in code page CP1252"},  // no best fit to 'a'
      {"1252", "x\u202e", "", "the character U+202E is not in code page CP1252"},
      {"1252", "\U0001F600", "", "the character '\U0001F600' (U+1F600) is not in code page CP1252"},
      {"1252", "Caf\xE9", "", "the text is not UTF-8 (byte 0xE9 at position 4)"},
      {"1252", "\xC0\xAF", "", "the text is not UTF-8 (byte 0xC0 at position 1)"},      // overlong '/'
      {"1252", "\xED\xA0\x80", "", "the text is not UTF-8 (byte 0xED at position 1)"},  // a surrogate
      {"1251", "\u041d\u0430\u0431\u043e\u0440\u044b", "\xCD\xE0\xE1\xEE\xF0\xFB", ""},
      {"932", "\u65e5\u672c", "\x93\xfa\x96\x7b", ""},
      {"932", "\u00e9", "", "the character '\u00e9' (U+00E9) is not in code page CP932"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + ": " + c.utf8);
    SetCodePage(c.page);
    try {
      EXPECT_EQ(Utf8ToAnsiChecked(c.utf8), c.ansi);
      EXPECT_EQ(c.problem, "");
    } catch (const ECodePageText& e) {
      EXPECT_EQ(e.what(), c.problem);
      // The system's boxes name the character by its number alone.
      std::string ansi = c.problem;
      if (const size_t quote = ansi.find(" '"); quote != std::string::npos)
        ansi.erase(quote + 1, ansi.find("' (") + 3 - (quote + 1)).erase(ansi.find(')'), 1);
      EXPECT_EQ(e.AnsiReason(), ansi);
    }
  }
}

}  // namespace
}  // namespace wux::test
