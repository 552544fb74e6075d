/*
 * Cuts the tilde-separated entries of install.cfg's list sections into fields and resolves
 * "Directories" macros to folders. Each cutter works on a copy of the entry: Cut takes the leading
 * fields one by one, and whatever remains becomes the last field. Macro tests upper-case the text
 * before comparing it.
 */
#include "install/entries.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/file_utils.h"

namespace wux {
namespace {

constexpr char kSeparator = '~';

// Removes the first field from `working` and returns it, leaving the rest in `working` for the
// next cut.
std::string Cut(std::string& working) {
  std::string field;
  CutField(working, kSeparator, field);
  return field;
}

}  // namespace

bool PosContains(const std::string& haystack, const std::string& needle) {
  return !needle.empty() && Contains(haystack, needle);
}

MacroPath SplitMacroPath(const std::string& field) {
  const size_t close = field.find('>');
  // Without a '>', the whole field is the path. "<INSTALLDIR>bin\a.exe" splits into "<INSTALLDIR>"
  // and "bin\a.exe".
  if (close == std::string::npos) return {"", field};
  return {field.substr(0, close + 1), field.substr(close + 1)};
}

DirectoryEntry CutDirectoryEntry(const std::string& entry) {
  std::string w = entry;
  DirectoryEntry out;
  out.Macro = Cut(w);
  out.Path = w;
  return out;
}

FileEntry CutFileEntry(const std::string& entry) {
  std::string w = entry;
  FileEntry out;
  out.Source = Cut(w);
  out.Macro = Cut(w);
  // The mark is the remainder. "a.dll~<WINDOWS>~X" gives Source "a.dll", Macro "<WINDOWS>" and
  // Mark "X".
  out.Mark = w;
  out.FileName = ExtractFileName(out.Source);
  return out;
}

DesktopEntry CutDesktopEntry(const std::string& entry) {
  std::string w = entry;
  DesktopEntry out;
  out.Name = Cut(w);
  out.Program = SplitMacroPath(Cut(w));
  out.DesktopMark = Cut(w);
  out.StartMenuMark = Cut(w);
  out.Icon = SplitMacroPath(w);
  return out;
}

IniSetupEntry CutIniSetupEntry(const std::string& entry) {
  std::string w = entry;
  IniSetupEntry out;
  out.Section = Cut(w);
  out.Key = Cut(w);
  out.Value = SplitMacroPath(w);
  return out;
}

bool SameMacro(const std::string& a, const std::string& b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }

bool IsInstallDirMacro(const std::string& macro) { return AnsiUpperCase(macro) == kInstallDirMacro; }

bool HasInstallDirEntry(const std::vector<std::string>& directoriesList) {
  for (const std::string& entry : directoriesList)
    if (IsInstallDirMacro(CutDirectoryEntry(entry).Macro)) return true;
  return false;
}

// Both tests match the prefix anywhere in the upper-cased macro, not only at its start.
bool IsSubMacro(const std::string& macro) { return Contains(AnsiUpperCase(macro), "<SUB"); }
bool IsAltMacro(const std::string& macro) { return Contains(AnsiUpperCase(macro), "<ALT"); }

std::string ResolveDirectory(const DirectoryEntry& entry, const MacroFolders& folders) {
  const std::string macro = AnsiUpperCase(entry.Macro);
  if (macro == "<WINDOWS>") return folders.WindowsFolder;
  if (macro == "<WINDOWS_SYSTEM>") return folders.WindowsFolder + "\\System";
  if (macro == "<PROGRAMFILES>") return folders.SysDrive + "Program Files";
  if (macro == kInstallDirMacro) return folders.Destination;
  // SUB and ALT macros put the path under the destination: a destination of C:\App with the path
  // Data gives C:\App\Data.
  if (IsSubMacro(macro) || IsAltMacro(macro)) return folders.Destination + "\\" + entry.Path;
  // Any other macro, including an unknown one, puts the path directly on the system drive.
  return folders.SysDrive + entry.Path;
}

std::string RewriteLaunchProgram(const std::string& launch, const std::string& macro, const std::string& folder) {
  if (!PosContains(launch, macro)) return launch;
  // For "<INSTALLDIR>app.exe" and the folder C:\App, this gives C:\App\app.exe. std::min keeps
  // substr in range when the macro is longer than the setting.
  return folder + "\\" + launch.substr(std::min(macro.size(), launch.size()));
}

}  // namespace wux
