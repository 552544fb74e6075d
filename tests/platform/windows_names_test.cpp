/*
 * Checks WindowsNameProblem, WindowsFolderPathProblem and WindowsRelativePathProblem, which return
 * an empty string for a name or path Windows takes and otherwise one sentence giving the reason it
 * is refused. Names are read as bytes in the current code page, so the fixture puts back 1252
 * after each test. The two-byte test shows code page 932 changing which bytes count as '\' or '|'.
 * A folder path must begin with a drive letter, and then each of its parts meets the same rules as
 * a single name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "platform/windows_names.h"

namespace wux::test {
namespace {

struct NameCase {
  std::string name;
  std::string problem;  // empty: Windows takes the name
};

// SetCodePage is not undone when a test ends, so TearDown restores 1252, the page the 8-bit cases
// are written in, even when a test that switched to 932 stops early.
class WindowsNamesTest : public ::testing::Test {
protected:
  void TearDown() override { SetCodePage("1252"); }
};

TEST_F(WindowsNamesTest, NamesAreTakenOrRefusedWithTheirReason) {
  // Device names are refused in any letter case, with an extension and with blanks before the dot,
  // as in "con .txt", but only as the whole stem: CONSOLE, CON1, COM0, LPT10 and nul-free all
  // pass. The reason quotes the stem as given. "prn " ends in a space yet reports the device, so
  // the device check comes before the trailing-blank check. "..." is not taken for "..", so it
  // reports its trailing dot. In 1252 each byte is one character, which puts the limit at 255
  // bytes.
  const NameCase cases[] = {
      {"Demo", ""},
      {"Spiele f\xFCr Kinder", ""},  // cp1252
      {" leading space", ""},
      {"readme.txt", ""},
      {"CONSOLE", ""},
      {"COM0", ""},
      {"LPT10", ""},
      {"nul-free", ""},
      {"CON1", ""},
      {"", "the name is empty"},
      {".", "\".\" stands for the folder itself, not for a name"},
      {"..", "\"..\" stands for the parent folder, not for a name"},
      {"a/b", "the character '/' is not allowed in a name"},
      {"Spiele: f\xFCr", "the character ':' is not allowed in a name"},
      {"what*", "the character '*' is not allowed in a name"},
      {"a?b", "the character '?' is not allowed in a name"},
      {"say \"hi\"", "the character '\"' is not allowed in a name"},
      {"a<b", "the character '<' is not allowed in a name"},
      {"a>b", "the character '>' is not allowed in a name"},
      {"a|b", "the character '|' is not allowed in a name"},
      {"a\\b", "the character '\\' is not allowed in a name"},
      {"tab\there", "a control character (code 9) is not allowed in a name"},
      {"esc\x1B]2;x", "a control character (code 27) is not allowed in a name"},
      {"del\x7F", "a control character (code 127) is not allowed in a name"},
      {"CON", "\"CON\" is the name of a device in Windows"},
      {"nul", "\"nul\" is the name of a device in Windows"},
      {"aux.txt", "\"aux\" is the name of a device in Windows"},
      {"Com1", "\"Com1\" is the name of a device in Windows"},
      {"LPT9.tar.gz", "\"LPT9\" is the name of a device in Windows"},
      {"prn ", "\"prn\" is the name of a device in Windows"},
      {"con .txt", "\"con\" is the name of a device in Windows"},
      {"CONIN$", "\"CONIN$\" is the name of a device in Windows"},
      {"conout$.log", "\"conout$\" is the name of a device in Windows"},
      {"CLOCK$", "\"CLOCK$\" is the name of a device in Windows"},
      {"COM\xB9", "\"COM\xB9\" is the name of a device in Windows"},  // superscript one
      {"Demo Punkt.", "the name ends in a dot, which Windows drops from names"},
      {"Demo ", "the name ends in a space, which Windows drops from names"},
      {"...", "the name ends in a dot, which Windows drops from names"},
      {std::string(255, 'a'), ""},
      {std::string(256, 'a'), "the name has 256 characters; Windows takes at most 255"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(WindowsNameProblem(c.name), c.problem) << "name: " << c.name;
}

TEST_F(WindowsNamesTest, TwoByteCharactersAreOneCharacter) {
  // In code page 932 the second byte of a character may be the byte of '\'
  // or '|': 0x95 0x5C is U+8868, 0x83 0x7C is U+30DC.
  SetCodePage("932");
  // The lead byte 0x95 takes 0x5C as its second byte, so the name is one character with nothing
  // refused.
  EXPECT_EQ(WindowsNameProblem("\x95\x5C"), "");
  EXPECT_EQ(WindowsNameProblem("\x83\x7C.txt"), "");
  // The path is split only on a '\' that stands as a whole character, so the second byte of the
  // pair does not start a new part.
  EXPECT_EQ(WindowsFolderPathProblem("C:\\\x95\x5C\\Demo"), "");
  // A '?' after the pair is still found, so the scan goes on at the byte after the two-byte
  // character.
  EXPECT_EQ(WindowsNameProblem("\x95\x5C?"), "the character '?' is not allowed in a name");
  std::string twoByteName;
  for (int i = 0; i < 255; ++i) twoByteName += "\x95\x5C";
  // The limit counts characters, not bytes: 510 bytes make 255 characters and pass.
  EXPECT_EQ(WindowsNameProblem(twoByteName), "") << "255 characters of two bytes each";
  SetCodePage("1252");
  // Back in 1252 each byte is its own character, so 0x5C counts as '\' again.
  EXPECT_EQ(WindowsNameProblem("\x95\x5C"), "the character '\\' is not allowed in a name");
}

TEST_F(WindowsNamesTest, FolderPathsAreAbsoluteWithADriveAndOfValidNames) {
  // "C:\" alone and a trailing or doubled backslash pass, so empty parts are skipped. "C:Games",
  // UNC paths and a digit before the colon fail the drive test before any name is checked, while
  // "C:/Games" gets past it and is refused for the '/' in its name.
  const NameCase cases[] = {
      {"C:\\Program Files\\Demo", ""},
      {"d:\\Games", ""},
      {"C:\\", ""},
      {"C:\\Games\\", ""},
      {"C:\\Games\\\\Demo", ""},
      {"relative\\path", "not an absolute path with a drive letter, such as C:\\Games"},
      {"\\Games", "not an absolute path with a drive letter, such as C:\\Games"},
      {"C:Games", "not an absolute path with a drive letter, such as C:\\Games"},
      {"\\\\server\\share", "not an absolute path with a drive letter, such as C:\\Games"},
      {"", "not an absolute path with a drive letter, such as C:\\Games"},
      {"1:\\Games", "not an absolute path with a drive letter, such as C:\\Games"},
      {"C:\\a?b", "the character '?' is not allowed in a name"},
      {"C:\\CON\\x", "\"CON\" is the name of a device in Windows"},
      {"C:\\Demo Punkt.", "the name ends in a dot, which Windows drops from names"},
      {"C:\\Games\\..\\Windows", "\"..\" stands for the parent folder, not for a name"},
      {"C:/Games", "the character '/' is not allowed in a name"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(WindowsFolderPathProblem(c.name), c.problem) << "path: " << c.name;
  EXPECT_EQ(WindowsRelativePathProblem("Data\\Pictures"), "");
  // A relative path needs no drive, but each of its parts meets the same name rules.
  EXPECT_EQ(WindowsRelativePathProblem("Data\\nul.txt"), "\"nul\" is the name of a device in Windows");
}

}  // namespace
}  // namespace wux::test
