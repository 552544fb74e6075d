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

}  // namespace
}  // namespace wux::test
