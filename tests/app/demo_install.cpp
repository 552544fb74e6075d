/*
 * Checks a finished install of the demo package against the choices made. It checks the exact set
 * of files under C:\\, their bytes against the build's copies, the folders of Directories, the
 * uninstall log, the shortcuts and the wuxdemo.ini in the Windows folder. Expected paths are built
 * from DemoChoices and the prefix's shell folders and compared without regard to case through
 * AnsiUpperCase. Most checks use EXPECT, so one mismatch is reported and the remaining checks
 * still run. The file also gives the demo's build folders, a file lister, a check for an empty
 * prefix and a copier for the set.
 */
#include "app/demo_install.h"

#include <algorithm>
#include <set>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/ini_file.h"
#include "platform/shell_folders.h"
#include "support/lnkinfo.h"

namespace wux::test {
namespace {

// Windows folder of the prefix; wuxwin.txt and wuxdemo.ini are expected there.
constexpr char kWindows[] = "C:\\WINDOWS";

// One expected .lnk. ExpectShortcut checks its target and icon, plus the working folder taken from
// the target.
struct Shortcut {
  std::string lnk;     // Windows path of the .lnk file
  std::string target;  // the program it starts
  std::string icon;
};

// Entries are kept in a vector because ExpectIniSections checks the order of the keys as well as
// their values.
struct Section {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;  // key, value in file order
};

// Turns a host path of the build into its Windows path so TempHost::ReadFile can read it like an
// installed file.
std::string ReadHostFile(const TempHost& host, const std::string& hostPath) {
  return host.ReadFile(fs::WindowsPathOf(hostPath));
}

// Every copied file of the install and the file of the build it must equal.
std::vector<std::pair<std::string, std::string>> CopiedFiles(const DemoChoices& c) {
  const DemoFolders& d = Demo();
  const std::string I = c.dest + "\\", W = std::string(kWindows) + "\\";
  const bool full = c.type == DemoInstallType::Full;
  std::vector<std::pair<std::string, std::string>> files = {
      {I + "install.exe", d.set + "/install.exe"},
      {I + "install.cfg", d.set + "/install.cfg"},
      {I + "demo.bat", d.package + "/demo.bat"},
      {I + "readme.txt", d.package + "/readme.txt"},
      {I + "license.txt", d.package + "/license.txt"},
      {I + "demo.ico", d.package + "/demo.ico"},
      {I + "Help\\manual.txt", d.package + "/help/manual.txt"},
      {W + "wuxwin.txt", d.package + "/shared/wuxwin.txt"},
  };
  // Only the Full type adds the Data and Media files, the second icon in Help and the System,
  // Program Files and shared-folder files; any other type gets the eight base entries alone.
  if (full) {
    const std::pair<std::string, std::string> more[] = {
        {I + "Data\\levels.txt", d.package + "/data/levels.txt"},
        {I + "Data\\words.txt", d.package + "/data/words.txt"},
        {I + "Data\\Media\\intro.dat", d.media + "/intro.dat"},
        {I + "Data\\Media\\music.dat", d.media + "/music.dat"},
        {I + "Help\\demo.ico", d.package + "/demo.ico"},
        {W + "System\\wuxsys.txt", d.package + "/shared/wuxsys.txt"},
        {"C:\\Program Files\\wuxcommon.txt", d.package + "/shared/wuxcommon.txt"},
        {"C:\\WUX Demo Shared\\wuxshared.txt", d.package + "/shared/wuxshared.txt"},
    };
    files.insert(files.end(), std::begin(more), std::end(more));
  }
  return files;
}

// The shortcuts of the three "Desktop" entries: every one in the program
// folder; "WUX Demo" (both marks) also on the Desktop and in the Start Menu,
// "Read Me" (the desktop mark) also on the Desktop, as answered.
std::vector<Shortcut> Shortcuts(const DemoChoices& c, const ShellFolders& places) {
  const std::string I = c.dest + "\\";
  const std::string programs = places.programs + "\\" + c.folder + "\\";
  const std::string desktop = places.desktop + "\\", startMenu = places.startMenu + "\\";
  std::vector<Shortcut> out;
  // The program folder always gets all three shortcuts. The count runs from 3 with neither answer
  // to 6 with both desktop and startMenu.
  out.push_back({programs + "WUX Demo.lnk", I + "demo.bat", I + "demo.ico"});
  if (c.desktop) out.push_back({desktop + "WUX Demo.lnk", I + "demo.bat", I + "demo.ico"});
  if (c.startMenu) out.push_back({startMenu + "WUX Demo.lnk", I + "demo.bat", I + "demo.ico"});
  out.push_back({programs + "Read Me.lnk", I + "readme.txt", I + "demo.ico"});
  if (c.desktop) out.push_back({desktop + "Read Me.lnk", I + "readme.txt", I + "demo.ico"});
  out.push_back({programs + "Demo Manual.lnk", I + "Help\\manual.txt", I + "Help\\demo.ico"});
  return out;
}

// Builds the expected sections of uninstall.cfg in file order, every UNINS key with an empty
// value.
std::vector<Section> UninstallLog(const DemoChoices& c, const ShellFolders& places) {
  const std::string I = c.dest + "\\";
  const std::string programs = places.programs + "\\" + c.folder;
  const std::string desktop = places.desktop + "\\", startMenu = places.startMenu + "\\";
  const bool full = c.type == DemoInstallType::Full;
  // The install folder's wildcard comes first, then the files in sub-folders, then the shortcut
  // patterns. The order matters because ExpectIniSections compares the section's key list with it.
  std::vector<std::string> unins = {I + "*.*"};
  // Files of the folders whose macros hold <SUB or <ALT, folder by folder.
  if (full)
    for (const char* f : {"Data\\levels.txt", "Data\\words.txt", "Data\\Media\\intro.dat", "Data\\Media\\music.dat"})
      unins.push_back(I + f);
  unins.push_back(I + "Help\\manual.txt");
  if (full) unins.push_back(I + "Help\\demo.ico");
  // The shortcuts, entry by entry.
  if (c.desktop) unins.push_back(desktop + "WUX Demo.*");
  if (c.startMenu) unins.push_back(startMenu + "WUX Demo.*");
  unins.push_back(programs + "\\WUX Demo.*");
  if (c.desktop) unins.push_back(desktop + "Read Me.*");
  unins.push_back(programs + "\\Read Me.*");
  unins.push_back(programs + "\\Demo Manual.*");

  Section uninsSection{"UNINS", {}};
  for (const std::string& key : unins) uninsSection.entries.emplace_back(key, "");
  // Folders holds only the program folder, written without a trailing backslash since programs
  // here has none.
  const Section name{"Name", {{"Name", c.folder}}}, folders{"Folders", {{programs, ""}}};
  // Sections stand in the order of their first write; a reused log keeps
  // its "Name" section where it was and gets the others anew.
  if (c.reinstall) return {name, uninsSection, folders};
  return {uninsSection, name, folders};
}

// The section names of an INI text, in file order.
std::vector<std::string> SectionNames(const std::string& text) {
  // Scans line by line and drops a trailing CR, so CRLF and LF text both work. For example,
  // "[A]\r\nx=1\r\n[B]" gives A, B. "[]" gives an empty name and a lone "[" gives none.
  std::vector<std::string> names;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') names.push_back(line.substr(1, line.size() - 2));
    // end + 1 steps past the newline; when none is left, end is text.size() and the loop stops.
    at = end + 1;
  }
  return names;
}

// Takes section names and their order from the raw text, then checks every value and the exact key
// list of each section through IniFile, so extra or reordered keys also fail.
void ExpectIniSections(const std::string& file, const std::vector<Section>& expected, const TempHost& host) {
  SCOPED_TRACE(file);
  // ASSERT leaves this helper when the file is missing, skipping the other checks on it.
  ASSERT_TRUE(fs::FileExists(file));
  std::vector<std::string> names;
  for (const Section& s : expected) names.push_back(s.name);
  EXPECT_EQ(SectionNames(host.ReadFile(file)), names) << host.ReadFile(file);
  const IniFile ini(file);
  for (const Section& s : expected) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : s.entries) {
      keys.push_back(key);
      // The default "(missing)" keeps an absent key from matching an empty expected value.
      EXPECT_EQ(ini.ReadString(s.name, key, "(missing)"), value) << "[" << s.name << "] " << key;
    }
    EXPECT_EQ(ini.ReadSection(s.name), keys) << "section [" << s.name << "]";
  }
}

void ExpectShortcut(const TempHost& host, const Shortcut& s) {
  SCOPED_TRACE(s.lnk);
  // Reads the .lnk at its host path with lnkinfo; the expected ANSI paths are turned into UTF-8
  // before comparing.
  const auto report = LnkInfoReport(host.Host(s.lnk));
  ASSERT_TRUE(report) << "lnkinfo (package liblnk-utils) could not read " << s.lnk;
  EXPECT_EQ(LnkField(*report, "Local path"), AnsiToUtf8(s.target)) << *report;
  EXPECT_EQ(LnkField(*report, "Working directory"), AnsiToUtf8(ExtractFilePath(s.target))) << *report;
  EXPECT_EQ(LnkField(*report, "Icon location"), AnsiToUtf8(s.icon)) << *report;
  EXPECT_EQ(LnkField(*report, "Icon index"), "0") << *report;
  // The size is checked only when the target exists in the prefix.
  if (fs::FileExists(s.target)) {
    EXPECT_EQ(LnkField(*report, "File size"), std::to_string(fs::FileSize(s.target)) + " bytes") << *report;
  }
}

// Recurses depth-first, skipping . and .. and collecting files only, so an empty folder adds
// nothing to out.
void CollectFiles(const std::string& folder, std::vector<std::string>& out) {
  for (const SearchRec& r : fs::FindFiles(IncludeTrailingBackslash(folder) + "*.*", faAnyFile)) {
    if (r.name == "." || r.name == "..") continue;
    const std::string path = IncludeTrailingBackslash(folder) + r.name;
    if (r.attr & faDirectory)
      CollectFiles(path, out);
    else
      out.push_back(path);
  }
}

std::string Listing(const std::vector<std::string>& paths) {
  std::string out;
  for (const std::string& p : paths) out += "  " + p + "\n";
  return out;
}

}  // namespace

const DemoFolders& Demo() {
  // Function-local static: the three folder strings are built once, on the first call.
  static const DemoFolders folders{WUX_DEMO_DIR "/set", WUX_DEMO_DIR "/package", WUX_DEMO_DIR "/media"};
  return folders;
}

std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> out;
  CollectFiles(folder, out);
  // Upper-cased and sorted so the result can be compared with expected sets regardless of case.
  for (std::string& file : out) file = AnsiUpperCase(file);
  std::sort(out.begin(), out.end());
  return out;
}

void ExpectDemoInstalled(const TempHost& host, const DemoChoices& choices) {
  // Where the shortcuts go in this prefix: the user's profile in one that
  // wux-setup laid out, the Windows folder in one made without it.
  const ShellFolders& places = HostShellFolders();
  const auto copied = CopiedFiles(choices);
  const auto shortcuts = Shortcuts(choices, places);
  const std::string uninstallCfg = choices.dest + "\\uninstall.cfg";
  const std::string iniFile = std::string(kWindows) + "\\wuxdemo.ini";

  // Exactly these files, nothing left in the temporary folders. Paths are
  // compared as Windows compares them, without regard to case.
  std::set<std::string> expected = {AnsiUpperCase(uninstallCfg), AnsiUpperCase(iniFile)};
  for (const auto& [path, source] : copied) expected.insert(AnsiUpperCase(path));
  for (const Shortcut& s : shortcuts) expected.insert(AnsiUpperCase(s.lnk));
  std::vector<std::string> missing, unexpected;
  const std::vector<std::string> found = FilesUnder("C:\\");
  const std::set<std::string> present(found.begin(), found.end());
  // Both sets are sorted, as set_difference needs. missing gets expected paths not on disk, and
  // unexpected gets paths on disk that were not expected, such as a leftover temporary file.
  std::set_difference(expected.begin(), expected.end(), present.begin(), present.end(), std::back_inserter(missing));
  std::set_difference(present.begin(), present.end(), expected.begin(), expected.end(), std::back_inserter(unexpected));
  EXPECT_TRUE(missing.empty()) << "missing:\n" << Listing(missing);
  EXPECT_TRUE(unexpected.empty()) << "not expected:\n" << Listing(unexpected);

  for (const auto& [path, source] : copied) {
    // A file already reported missing is not read again.
    if (!present.count(AnsiUpperCase(path))) continue;
    const std::string installed = host.ReadFile(path), original = ReadHostFile(host, source);
    EXPECT_TRUE(installed == original) << path << " differs from " << source << " (" << installed.size() << " against "
                                       << original.size() << " bytes)";
  }
  // Every folder of "Directories" exists, also where nothing was copied.
  for (const std::string& folder :
       {choices.dest, choices.dest + "\\Data", choices.dest + "\\Data\\Media", choices.dest + "\\Help",
        std::string(kWindows) + "\\System", std::string("C:\\Program Files"), std::string("C:\\WUX Demo Shared")})
    EXPECT_TRUE(fs::DirectoryExists(folder)) << folder;

  // The log and the shortcuts are built from the same places as the expected file set.
  ExpectIniSections(uninstallCfg, UninstallLog(choices, places), host);
  for (const Shortcut& s : shortcuts) ExpectShortcut(host, s);
  const std::string I = choices.dest + "\\";
  // wuxdemo.ini must hold exactly these two sections in this order, with folder values ending in a
  // backslash and file paths without one.
  ExpectIniSections(iniFile,
                    {{"Paths",
                      {{"InstallDir", I},
                       {"DataDir", I + "Data\\"},
                       {"MediaDir", I + "Data\\Media\\"},
                       {"Manual", I + "Help\\manual.txt"}}},
                     {"Program", {{"Start", I + "demo.bat"}}}},
                    host);
}

void ExpectNothingInstalled() {
  const std::vector<std::string> found = FilesUnder("C:\\");
  EXPECT_TRUE(found.empty()) << "files left in the prefix:\n" << Listing(found);
  // Checked apart because FilesUnder lists files only and would not see an empty install folder.
  EXPECT_FALSE(fs::DirectoryExists("C:\\Program Files\\WUX Demo"));
}

void CopyDemoSet(const std::string& hostFolder) {
  const std::string source = fs::WindowsPathOf(Demo().set), target = fs::WindowsPathOf(hostFolder);
  // The mask asks for all but directories and nothing recurses, so only the files at the top of
  // the set folder are copied.
  for (const SearchRec& r : fs::FindFiles(source + "\\*.*", faAnyFile & ~faDirectory))
    CopyFileToFolder(source + "\\" + r.name, target);
}

}  // namespace wux::test
