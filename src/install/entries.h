#pragma once
// The entries of the list sections of install.cfg: fields separated by "~",
// target folders named by directory macros such as "<INSTALLDIR>".
//
// Every entry is cut with CutField on a working copy: each cut takes the
// text before the first "~"; once no "~" is left, every further field is the
// whole remaining text.

#include <string>
#include <vector>

namespace wux {

inline constexpr char kInstallDirMacro[] = "<INSTALLDIR>";

// "Directories": macro~path.
struct DirectoryEntry {
  std::string Macro;
  std::string Path;
};

// "Files" (with the mark the start-up appends) and "WorkStation": source~macro~mark.
struct FileEntry {
  std::string Source;
  std::string FileName;  // Source after its last backslash or colon
  std::string Macro;
  std::string Mark;  // "X" asks before overwriting
};

// A macro immediately followed by a path, split at the first ">".
struct MacroPath {
  std::string Macro;  // up to and including the first ">"; empty without one
  std::string Path;   // after it; the whole field without one
};

// "Desktop": name~program~desktop mark~start-menu mark~icon.
struct DesktopEntry {
  std::string Name;
  MacroPath Program;
  std::string DesktopMark;
  std::string StartMenuMark;
  MacroPath Icon;  // only its path counts
};

// "INI - Setup": section~key~value.
struct IniSetupEntry {
  std::string Section;
  std::string Key;
  MacroPath Value;
};

DirectoryEntry CutDirectoryEntry(const std::string& entry);
FileEntry CutFileEntry(const std::string& entry);
DesktopEntry CutDesktopEntry(const std::string& entry);
IniSetupEntry CutIniSetupEntry(const std::string& entry);
MacroPath SplitMacroPath(const std::string& field);

// Whether an entry's macro names a "Directories" macro: both upper-cased,
// whole strings.
bool SameMacro(const std::string& a, const std::string& b);
bool IsInstallDirMacro(const std::string& macro);
// Whether an entry of "Directories" names the install folder. Without one
// the install run has nowhere to put install.exe, install.cfg and
// uninstall.cfg, and leaves them out.
bool HasInstallDirEntry(const std::vector<std::string>& directoriesList);
// "<SUB" and "<ALT" macros: sub-folders of the destination.
bool IsSubMacro(const std::string& macro);
bool IsAltMacro(const std::string& macro);

// What a macro can resolve against.
struct MacroFolders {
  std::string WindowsFolder;  // C:\WINDOWS
  std::string SysDrive;       // C:\ (the first three characters of the Windows folder)
  std::string Destination;    // the install folder the user chose
};

// The folder a "Directories" entry resolves to.
std::string ResolveDirectory(const DirectoryEntry& entry, const MacroFolders& folders);

// The "Launch" setting after the entry with this macro resolved to folder:
// when the setting contains the macro as written, its first macro-length
// characters give way to the folder and a backslash. An empty macro is never
// found.
std::string RewriteLaunchProgram(const std::string& launch, const std::string& macro, const std::string& folder);

// Substring test in the manner of Pos: an empty needle is never found.
bool PosContains(const std::string& haystack, const std::string& needle);

}  // namespace wux
