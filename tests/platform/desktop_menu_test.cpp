// Menu entries for Start Menu shortcuts: where they go, what they say, and
// that they come away again with their icons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/desktop_menu.h"
#include "platform/file_system.h"
#include "platform/shell_folders.h"
#include "platform/temp_folder.h"
#include "support/host_files.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

// Writes a one-byte "PNG" per size it is told about (the real conversion
// lives with the front end's image library).
class FakeIconConverter : public IconConverter {
public:
  // Ignores the icon path and writes a one-byte file for sizes 16 and 32, so every entry given an
  // icon yields exactly two PNGs ahead of its other files.
  std::vector<int> WritePngs(const std::string&, const std::function<std::string(int)>& pngPathFor) override {
    for (int size : {16, 32}) WriteHostFile(pngPathFor(size), "P");
    return {16, 32};
  }
};

// Points XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary folder, so every entry, menu file and
// directory file lands under xdg rather than in the user's home.
class DesktopMenuTest : public ::testing::Test {
protected:
  DesktopMenuTest() {
    ::setenv("XDG_DATA_HOME", xdg.HostPath().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (xdg.HostPath() + "/config").c_str(), 1);
    // Must be in place before any WriteMenuEntry call; the destructor clears it again so later
    // tests get no fake converter.
    SetIconConverter(std::make_unique<FakeIconConverter>());
    // The prefix gets the program and icon the entries point at.
    host.WriteFile("C:\\Games\\Demo\\demo.exe", "MZ");
    host.WriteFile("C:\\Games\\Demo\\demo.ico", "ico");
  }
  ~DesktopMenuTest() override {
    SetIconConverter(nullptr);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  std::string Programs() const { return HostShellFolders().programs; }
  // Expected desktop-file paths in the cases below are relative to this folder.
  std::string Applications() const { return xdg.HostPath() + "/applications/wine/"; }

  // Members are built before the constructor body runs, so the prefix and xdg folder exist when
  // the environment and files are set up.
  TempHost host;
  TempFolder xdg{"wux-xdg"};
};

TEST_F(DesktopMenuTest, EntryNamesAndCommandsAreEscaped) {
  struct Case {
    std::string link;  // below the Programs folder
    std::string name;
    std::string desktopFile;  // below applications/wine, empty: none written
    std::string nameLine;
    std::string menuFile;  // in the merged menus
  };
  // The Windows-1252 name Caf\xE9 comes out as UTF-8 Caf\xC3\xA9, a doubled backslash collapses to
  // one folder step, and a link or name holding a newline or tab writes nothing at all.
  const Case cases[] = {
      {"\\Demo\\Demo.lnk", "Demo", "Programs/Demo/Demo.desktop", "Name=Demo", "wine-Programs-Demo-Demo.menu"},
      {"\\My \"Best\" $Game\\50% Off.lnk", "50% Off", "Programs/My \"Best\" $Game/50% Off.desktop", "Name=50% Off",
       "wine-Programs-My \"Best\" $Game-50% Off.menu"},
      {"\\Caf\xE9\\Caf\xE9.lnk", "Caf\xE9", "Programs/Caf\xC3\xA9/Caf\xC3\xA9.desktop", "Name=Caf\xC3\xA9",
       "wine-Programs-Caf\xC3\xA9-Caf\xC3\xA9.menu"},
      {"\\\\Doubled.lnk", "Doubled", "Programs/Doubled.desktop", "Name=Doubled", "wine-Programs-Doubled.menu"},
      {"\\Bad\\Line\nBreak.lnk", "Line Break", "", "", ""},
      {"\\Bad\\Tab.lnk", "Tab\tName", "", "", ""},
  };
  for (const Case& c : cases) {
    // The command list is empty, so the Exec line is built from the target program.
    const MenuEntry entry{Programs() + c.link,         c.name, "C:\\Games\\Demo\\demo.exe", "C:\\Games\\Demo\\",
                          "C:\\Games\\Demo\\demo.ico", {}};
    const std::vector<std::string> written = WriteMenuEntry(entry);
    if (c.desktopFile.empty()) {
      EXPECT_TRUE(written.empty()) << c.name;
      continue;
    }
    const std::string file = Applications() + c.desktopFile;
    ASSERT_EQ(written.size(), 4u) << c.name;  // two icons, the entry and its menu file
    // Icons come first in the returned list (indices 0 and 1), then the entry, then its menu file.
    EXPECT_EQ(written[2], file);
    const std::string text = ReadHostFile(file);
    EXPECT_NE(text.find("\n" + c.nameLine + "\n"), std::string::npos) << text;
    // Each argument is quoted separately, and the target is given as its host path under drive_c
    // through wine start /unix.
    EXPECT_NE(text.find("\nExec=\"env\" \"WINEPREFIX=" + host.Prefix() + "\" \"wine\" \"start\" \"/unix\" \"" +
                        host.Prefix() + "/drive_c/Games/Demo/demo.exe\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nPath=" + host.Prefix() + "/drive_c/Games/Demo\n"), std::string::npos) << text;
#ifdef WUX_DESKTOP_FILE_VALIDATE
    // Runs only when the build names a validator; errors are merged so any complaint on stderr
    // also fails the case.
    const ProgramResult validation = RunProgram({WUX_DESKTOP_FILE_VALIDATE, file}, {.mergeErrors = true});
    const std::string& complaints = validation.output;
    EXPECT_EQ(validation.exitCode, 0) << complaints;
    EXPECT_EQ(complaints, "") << file;
#endif
    EXPECT_EQ(written[3], xdg.HostPath() + "/config/menus/applications-merged/" + c.menuFile);
    // The same files, in the same order, are found again from the link path alone, which is what
    // lets an uninstall remove them.
    EXPECT_EQ(MenuFilesOf(entry.LinkFile), written);
    for (const std::string& f : written) EXPECT_TRUE(RemoveMenuFile(f)) << f;
    EXPECT_TRUE(MenuFilesOf(entry.LinkFile).empty());
  }
  // Emptied menu folders went with their last entry.
  std::ifstream gone(Applications() + "Programs");
  // After the last case the emptied Programs folder under applications/wine is gone too.
  EXPECT_FALSE(gone.good());
}

// The menu file files the entry under Wine > Programs > folder, as Wine's
// menu builder does; the folders' names are written once and stay.
TEST_F(DesktopMenuTest, MenuFileNestsTheEntryInItsFolders) {
  // With no working folder or icon no PNGs are written, so the list holds only the entry and the
  // menu file at index 1.
  const MenuEntry entry{Programs() + "\\R&D <Tools>\\Demo.lnk", "Demo", "C:\\Games\\Demo\\demo.exe", "", "", {}};
  const std::vector<std::string> written = WriteMenuEntry(entry);
  ASSERT_EQ(written.size(), 2u);
  // Folder names join with "-" after a wine- prefix, and &, < and > are written as XML entities.
  EXPECT_EQ(
      ReadHostFile(written[1]),
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      "\"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<Menu>\n"
      "  <Name>Applications</Name>\n"
      "  <Menu>\n    <Name>wine-wine</Name>\n    <Directory>wine-wine.directory</Directory>\n"
      "  <Menu>\n    <Name>wine-Programs</Name>\n    <Directory>wine-Programs.directory</Directory>\n"
      "  <Menu>\n    <Name>wine-Programs-R&amp;D &lt;Tools&gt;</Name>\n"
      "    <Directory>wine-Programs-R&amp;D &lt;Tools&gt;.directory</Directory>\n"
      "    <Include>\n      <Filename>wine-Programs-R&amp;D &lt;Tools&gt;-Demo.desktop</Filename>\n    </Include>\n"
      "  </Menu>\n  </Menu>\n  </Menu>\n"
      "</Menu>\n");
  const std::string directories = xdg.HostPath() + "/desktop-directories/";
  const std::pair<const char*, const char*> names[] = {
      {"wine-wine", "[Desktop Entry]\nType=Directory\nName=Wine\nIcon=wine\n"},
      {"wine-Programs", "[Desktop Entry]\nType=Directory\nName=Programs\nIcon=folder\n"},
      {"wine-Programs-R&D <Tools>", "[Desktop Entry]\nType=Directory\nName=R&D <Tools>\nIcon=folder\n"},
  };
  for (const std::string& f : written) EXPECT_TRUE(RemoveMenuFile(f)) << f;
  // The .directory files outlive the removal and keep the unescaped folder name.
  for (const auto& [id, text] : names) EXPECT_EQ(ReadHostFile(directories + id + ".directory"), text) << id;
}

TEST_F(DesktopMenuTest, OnlyStartMenuShortcutsGetEntries) {
  const ShellFolders& places = HostShellFolders();
  struct Case {
    std::string link;
    bool written;
  };
  // Only a link inside the Start Menu qualifies: the Desktop, a program folder, a path whose ".."
  // climbs out of Programs, and the Start Menu folder itself get nothing.
  const Case cases[] = {
      {places.startMenu + "\\Demo.lnk", true},
      {places.desktop + "\\Demo.lnk", false},
      {"C:\\Games\\Demo\\Demo.lnk", false},
      {places.programs + "\\..\\..\\Demo.lnk", false},
      {places.startMenu, false},
  };
  for (const Case& c : cases) {
    const MenuEntry entry{c.link, "Demo", "C:\\Games\\Demo\\demo.exe", "", "", {}};
    EXPECT_EQ(!WriteMenuEntry(entry).empty(), c.written) << c.link;
  }
  // An entry with a command of its own starts that command.
  const MenuEntry uninstall{places.programs + "\\Demo\\Uninstall Demo.lnk",          "Uninstall Demo", "", "", "",
                            {"/usr/bin/wux-setup", "--uninstall", "C:\\Games\\Demo"}};
  ASSERT_FALSE(WriteMenuEntry(uninstall).empty());
  const std::string text = ReadHostFile(Applications() + "Programs/Demo/Uninstall Demo.desktop");
  // Each backslash of the argument shows up as four in the file, one doubling per level of
  // quoting.
  EXPECT_NE(text.find("\nExec=\"/usr/bin/wux-setup\" \"--uninstall\" \"C:\\\\\\\\Games\\\\\\\\Demo\"\n"),
            std::string::npos)
      << text;
  // An entry with no icon gets no Icon line.
  EXPECT_EQ(text.find("Icon="), std::string::npos) << text;
}

// A desktop file outside applications/wine, a path that climbs out of it with "..", and a file
// inside the prefix are all refused.
TEST_F(DesktopMenuTest, RemovesOnlyMenuFiles) {
  const std::string other = xdg.HostPath() + "/applications/other.desktop";
  for (const std::string& path :
       {other, xdg.HostPath() + "/applications/wine/../other.desktop", host.Host("C:\\Games\\Demo\\demo.exe")}) {
    // Rewritten each round so every case finds the other desktop file in place.
    host.WriteFile(fs::WindowsPathOf(other), "[Desktop Entry]\n");
    EXPECT_FALSE(RemoveMenuFile(path)) << path;
  }
  EXPECT_TRUE(fs::FileExists("C:\\Games\\Demo\\demo.exe"));
  EXPECT_EQ(ReadHostFile(other), "[Desktop Entry]\n");
}

TEST(MenuMode, WineOnlyUnlessToldOtherwise) {
  TempHost host;
  const MenuMode saved = CurrentMenuMode();
  // Only Always asks for entries in this test; the saved mode is restored at the end so other
  // tests see the mode they started with.
  const std::pair<MenuMode, bool> cases[] = {
      {MenuMode::Automatic, false}, {MenuMode::Always, true}, {MenuMode::Never, false}};
  for (const auto& [mode, wanted] : cases) {
    SetMenuMode(mode);
    EXPECT_EQ(MenuEntriesWanted(), wanted);
  }
  SetMenuMode(saved);
}

}  // namespace
}  // namespace wux::test
