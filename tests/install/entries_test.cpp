#include <gtest/gtest.h>

#include "install/entries.h"

namespace wux::test {
namespace {

const MacroFolders kFolders{"C:\\WINDOWS", "C:\\", "C:\\Program Files\\Demo"};

struct DirectoryCase {
  const char* entry;
  const char* folder;
};

TEST(Entries, DirectoriesResolveToTheirFolders) {
  const DirectoryCase cases[] = {
      {"<INSTALLDIR>~", "C:\\Program Files\\Demo"},
      {"<SUB1>~Data", "C:\\Program Files\\Demo\\Data"},
      {"<ALT2>~Help\\Pictures", "C:\\Program Files\\Demo\\Help\\Pictures"},
      {"<WINDOWS_SYSTEM>~anything", "C:\\WINDOWS\\System"},
      {"<PROGRAMFILES>~", "C:\\Program Files"},
      {"<SHARED>~Common\\Demo", "C:\\Common\\Demo"},
      // Small letters resolve like capitals; "<SUB" and "<ALT" are substring tests.
      {"<windows>~x", "C:\\WINDOWS"},
      {"<Sub1>~Data", "C:\\Program Files\\Demo\\Data"},
      {"<ALTHELP>~Help", "C:\\Program Files\\Demo\\Help"},
      {"<MYSUBDIR>~x", "C:\\x"},  // "SUB" without its "<" is not a sub-folder
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveDirectory(CutDirectoryEntry(c.entry), kFolders), c.folder) << c.entry;
  }
}

TEST(Entries, DirectoryEntryWithoutSeparatorIsBothMacroAndPath) {
  const DirectoryEntry entry = CutDirectoryEntry("<SHARED>");
  EXPECT_EQ(entry.Macro, "<SHARED>");
  EXPECT_EQ(entry.Path, "<SHARED>");
  EXPECT_EQ(ResolveDirectory(entry, kFolders), "C:\\<SHARED>");
}

struct FileCase {
  const char* entry;
  const char* fileName;
  const char* macro;
  const char* mark;
};

TEST(Entries, FileEntriesCutIntoNameMacroAndMark) {
  const FileCase cases[] = {
      {"D:\\Work\\demo.exe~<INSTALLDIR>~X", "demo.exe", "<INSTALLDIR>", "X"},
      {"D:\\Work\\demo.db~<sub1>~", "demo.db", "<sub1>", ""},
      {"A:demo.hlp~<SUB1>~", "demo.hlp", "<SUB1>", ""},
      // A "WorkStation" value carries no mark: the macro is also the mark.
      {"D:\\Work\\demo.exe~<INSTALLDIR>", "demo.exe", "<INSTALLDIR>", "<INSTALLDIR>"},
      // A "Files" value without "~" ends in the appended one: the macro is empty.
      {"D:\\Work\\demo.exe~", "demo.exe", "", ""},
  };
  for (const auto& c : cases) {
    const FileEntry entry = CutFileEntry(c.entry);
    EXPECT_EQ(entry.FileName, c.fileName) << c.entry;
    EXPECT_EQ(entry.Macro, c.macro) << c.entry;
    EXPECT_EQ(entry.Mark, c.mark) << c.entry;
  }
  EXPECT_TRUE(SameMacro("<sub1>", "<SUB1>"));
  EXPECT_FALSE(SameMacro("<EXTRA>", "<SUB1>"));
}

TEST(Entries, DesktopEntriesCutIntoFields) {
  const DesktopEntry full = CutDesktopEntry("Demo~<INSTALLDIR>demo.exe~X~~<INSTALLDIR>demo.ico");
  EXPECT_EQ(full.Name, "Demo");
  EXPECT_EQ(full.Program.Macro, "<INSTALLDIR>");
  EXPECT_EQ(full.Program.Path, "demo.exe");
  EXPECT_EQ(full.DesktopMark, "X");
  EXPECT_EQ(full.StartMenuMark, "");
  EXPECT_EQ(full.Icon.Path, "demo.ico");

  // Once no "~" is left every further field is the remaining text.
  const DesktopEntry shortEntry = CutDesktopEntry("Demo~<SUB1>tools\\demo.exe");
  EXPECT_EQ(shortEntry.Program.Macro, "<SUB1>");
  EXPECT_EQ(shortEntry.Program.Path, "tools\\demo.exe");
  EXPECT_EQ(shortEntry.DesktopMark, "<SUB1>tools\\demo.exe");
  EXPECT_EQ(shortEntry.StartMenuMark, "<SUB1>tools\\demo.exe");
  EXPECT_EQ(shortEntry.Icon.Path, "tools\\demo.exe");

  // A field without ">" has an empty macro and is all path.
  const DesktopEntry noMacro = CutDesktopEntry("Demo~demo.exe~~~demo.ico");
  EXPECT_EQ(noMacro.Program.Macro, "");
  EXPECT_EQ(noMacro.Program.Path, "demo.exe");
}

TEST(Entries, IniSetupEntriesCutIntoFields) {
  const IniSetupEntry database = CutIniSetupEntry("Options~Database~<SUB1>demo.db");
  EXPECT_EQ(database.Section, "Options");
  EXPECT_EQ(database.Key, "Database");
  EXPECT_EQ(database.Value.Macro, "<SUB1>");
  EXPECT_EQ(database.Value.Path, "demo.db");
  const IniSetupEntry dataDir = CutIniSetupEntry("Options~DataDir~<SUB1>");
  EXPECT_EQ(dataDir.Value.Macro, "<SUB1>");
  EXPECT_EQ(dataDir.Value.Path, "");
}

struct LaunchCase {
  const char* launch;
  const char* macro;
  const char* folder;
  const char* result;
};

TEST(Entries, LaunchSettingTakesTheResolvedFolder) {
  const LaunchCase cases[] = {
      {"<INSTALLDIR>demo.exe", "<INSTALLDIR>", kFolders.Destination.c_str(), "C:\\Program Files\\Demo\\demo.exe"},
      {"<INSTALLDIR>\\demo.exe", "<INSTALLDIR>", kFolders.Destination.c_str(), "C:\\Program Files\\Demo\\\\demo.exe"},
      {"<installdir>demo.exe", "<INSTALLDIR>", kFolders.Destination.c_str(), "<installdir>demo.exe"},
      {"<SUB1>tools\\demo.exe", "<SUB1>", "C:\\Program Files\\Demo\\Data",
       "C:\\Program Files\\Demo\\Data\\tools\\demo.exe"},
      // The macro is expected at the start; the cut does not look where it was found.
      {"x<SUB1>demo.exe", "<SUB1>", "C:\\D", "C:\\D\\>demo.exe"},
      {"", "<INSTALLDIR>", "C:\\D", ""},
      // A "Directories" entry with an empty macro finds nothing.
      {"demo.exe", "", "C:\\D", "demo.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(RewriteLaunchProgram(c.launch, c.macro, c.folder), c.result) << c.launch;
}

}  // namespace
}  // namespace wux::test
