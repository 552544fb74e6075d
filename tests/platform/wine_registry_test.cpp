/*
 * Checks ReadWineRegistryKey and HostShellFolders. ReadWineRegistryKey takes the text of a Wine
 * registry file and a key path, and returns that key's string values, or no result when the key's
 * header is absent. HostShellFolders reads the prefix's user.reg and falls back to folders under
 * C:\WINDOWS when a value is missing, is not a full path or lies on another drive. Each
 * shell-folder case writes its own user.reg into a fresh temporary prefix before the lookup, and
 * only PrepareHostFolders creates the folders on disk.
 */
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/shell_folders.h"
#include "platform/temp_folder.h"
#include "platform/wine/wine_registry.h"
#include "support/host_files.h"

namespace wux::test {
namespace {

// The key path as a caller spells it, with single backslashes, unlike the doubled ones in the
// file's headers.
constexpr char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Keys are matched by whole name: the Sub key before the target and Software\Other after it also
// hold a Desktop value that must not be picked up. Values may end in CRLF, a str(2): typed value
// counts as a string, and the dword value is left out.
constexpr char kUserReg[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders\\\\Sub] 1\n"
    "\"Desktop\"=\"C:\\\\wrong\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1797359691\n"
    "#time=1dd8cc2f8ac2a2a\n"
    "\"Desktop\"=\"C:\\\\users\\\\anna\\\\Desktop\"\r\n"
    "\"Programs\"=\"C:\\\\users\\\\anna\\\\Start Menu\\\\Programs\"\n"
    "\"Start Menu\"=\"C:\\\\users\\\\anna\\\\Start Menu\"\n"
    "\"Personal\"=str(2):\"%USERPROFILE%\\\\Documents\"\n"
    "\"Quoted \\\"name\\\"\"=\"a\\\"b\"\n"
    "\"Umlaut\"=\"M\\x00fcller \\xd83d\\xde00\"\n"
    "\"Count\"=dword:00000001\n"
    "\n"
    "[Software\\\\Other] 1\n"
    "\"Desktop\"=\"C:\\\\other\"\n";

TEST(WineRegistryTest, ReadsTheStringValuesOfOneKey) {
  // The path is given in other letter cases than the header, so key names match regardless of
  // case.
  const auto values =
      ReadWineRegistryKey(kUserReg, "software\\microsoft\\windows\\currentversion\\explorer\\SHELL FOLDERS");
  ASSERT_TRUE(values);
  // \x escapes are UTF-16 code units: 00fc becomes two UTF-8 bytes, and the surrogate pair d83d
  // de00 joins into one four-byte character.
  const RegistryValues expected{
      {"Desktop", "C:\\users\\anna\\Desktop"},
      {"Programs", "C:\\users\\anna\\Start Menu\\Programs"},
      {"Start Menu", "C:\\users\\anna\\Start Menu"},
      {"Personal", "%USERPROFILE%\\Documents"},
      {"Quoted \"name\"", "a\"b"},
      {"Umlaut", "M\xC3\xBCller \xF0\x9F\x98\x80"},
  };
  EXPECT_EQ(*values, expected);
  // Value names are looked up regardless of case as well, so "DESKTOP" finds Desktop.
  EXPECT_EQ(values->at("DESKTOP"), "C:\\users\\anna\\Desktop");
}

TEST(WineRegistryTest, MissingKeyOrBrokenLines) {
  struct Case {
    const char* text;
    bool found;
    size_t count;
  };
  // A header with no values still counts as found, with zero values. The last value is read even
  // without a final newline.
  const Case cases[] = {
      {"", false, 0},
      {"[Software\\\\Other] 1\n\"Desktop\"=\"C:\\\\x\"\n", false, 0},
      {"[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n", true, 0},
      // no closing quote, no "=", a non-string value: each line is skipped
      {"[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n"
       "\"Desktop\"=\"C:\\\\x\n\"Start Menu\" \"C:\\\\y\"\n\"Programs\"=hex:00,01\n\"Ok\"=\"1\"",
       true, 1},
  };
  for (const Case& c : cases) {
    const auto values = ReadWineRegistryKey(c.text, kKey);
    EXPECT_EQ(values.has_value(), c.found) << c.text;
    if (values) {
      EXPECT_EQ(values->size(), c.count) << c.text;
    }
  }
}

// A prefix whose user.reg names the shell folders on its own drive C: gets
// them; values on another drive fall back to the classic layout with a
// warning, as do values that are no full paths or a missing value. Looking
// them up creates nothing; a run that installs prepares them.
TEST(WineRegistryTest, HostShellFoldersOfAPrefix) {
  struct Case {
    const char* desktop;
    const char* programs;
    bool fromPrefix;
    const char* warning;  // part of the warning; empty: none
  };
  // Only the first case has every value on drive C:, so only it takes the prefix folders, with the
  // trailing backslash on Programs dropped. A value with no drive, or a missing one, falls back
  // silently. Only a value on another drive adds a warning, which names the value and gives its
  // path with the backslashes unescaped.
  const Case cases[] = {
      {"C:\\\\users\\\\anna\\\\Desktop", "C:\\\\users\\\\anna\\\\Start Menu\\\\Programs\\\\", true, ""},
      {"C:\\\\users\\\\anna\\\\Desktop", "Programs", false, ""},
      {"C:\\\\users\\\\anna\\\\Desktop", nullptr, false, ""},
      {"Z:\\\\", "C:\\\\users\\\\anna\\\\Start Menu\\\\Programs", false, "\"Desktop\" is Z:\\, outside drive C:"},
      {"C:\\\\users\\\\anna\\\\Desktop", "d:\\\\Menu", false, "\"Programs\" is d:\\Menu, outside drive C:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop + std::string(" ") + (c.programs ? c.programs : "(none)"));
    // Each case has its own prefix and ScopedHost, so the existence checks below never see another
    // case's folders.
    TempFolder scratch("wux-prefix");
    ScopedHost host(MakeHostEnvironment(scratch.HostPath()));
    std::string reg = std::string("[") +
                      "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n" +
                      "\"Desktop\"=\"" + c.desktop + "\"\n\"Start Menu\"=\"C:\\\\users\\\\anna\\\\Start Menu\"\n";
    if (c.programs) reg += std::string("\"Programs\"=\"") + c.programs + "\"\n";
    WriteHostFile(scratch.HostPath() + "/user.reg", reg);

    const ShellFolders& folders = HostShellFolders();
    // The fallback is the classic layout under C:\WINDOWS, with Start Menu\Programs beneath it.
    const std::string root = c.fromPrefix ? "C:\\users\\anna\\" : "C:\\WINDOWS\\";
    EXPECT_EQ(folders.desktop, root + "Desktop");
    EXPECT_EQ(folders.startMenu, root + "Start Menu");
    EXPECT_EQ(folders.programs, root + "Start Menu\\Programs");
    EXPECT_EQ(folders.fromWinePrefix, c.fromPrefix);
    // An empty warning string means no warning is expected. A warning is matched as a substring,
    // so only the part that names the value and its path is fixed.
    if (*c.warning)
      EXPECT_NE(folders.warning.find(c.warning), std::string::npos) << folders.warning;
    else
      EXPECT_EQ(folders.warning, "");
    for (const std::string* folder : {&folders.desktop, &folders.startMenu, &folders.programs})
      EXPECT_FALSE(fs::DirectoryExists(*folder)) << "looking the folders up created " << *folder;
    PrepareHostFolders();
    for (const std::string* folder : {&folders.desktop, &folders.startMenu, &folders.programs})
      EXPECT_TRUE(fs::DirectoryExists(*folder)) << *folder;
  }
}

}  // namespace
}  // namespace wux::test
