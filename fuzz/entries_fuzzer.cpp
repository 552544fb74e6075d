// Entry cutting and macro resolution on arbitrary entries: every kind of
// list entry is cut, its macros resolved and the launch setting rewritten.
// The fields of an entry must give the entry back, and resolved folders
// must start with the folder their macro names.

#include <cstdint>
#include <string>

#include "archive/safe_names.h"
#include "fuzz_support.h"
#include "install/entries.h"
#include "platform/file_utils.h"

namespace {

size_t Count(const std::string& s, char c) {
  size_t n = 0;
  for (char x : s) n += x == c;
  return n;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string entry(reinterpret_cast<const char*>(data), size);
  // The number of tildes decides which reassembly checks below apply to each kind of entry.
  const size_t tildes = Count(entry, '~');

  const wux::FileEntry file = wux::CutFileEntry(entry);
  // With two or more tildes the three fields joined by tildes give the entry back; with one, Mark
  // repeats Macro; with none, all three are the whole entry.
  if (tildes >= 2) WUX_FUZZ_CHECK(file.Source + "~" + file.Macro + "~" + file.Mark == entry);
  if (tildes == 1) WUX_FUZZ_CHECK(file.Source + "~" + file.Macro == entry && file.Mark == file.Macro);
  if (tildes == 0) WUX_FUZZ_CHECK(file.Source == entry && file.Macro == entry && file.Mark == entry);
  // FileName has no backslash or colon and is always the tail of Source.
  WUX_FUZZ_CHECK(file.FileName.find_first_of("\\:") == std::string::npos);
  WUX_FUZZ_CHECK(file.Source.size() >= file.FileName.size() &&
                 file.Source.compare(file.Source.size() - file.FileName.size(), std::string::npos, file.FileName) == 0);

  const wux::DirectoryEntry dir = wux::CutDirectoryEntry(entry);
  WUX_FUZZ_CHECK(tildes == 0 ? dir.Macro == entry && dir.Path == entry : dir.Macro + "~" + dir.Path == entry);
  // The destination lies on the system drive, so every resolved folder must start with the Windows
  // folder or the system drive.
  const wux::MacroFolders folders{"C:\\WINDOWS", "C:\\", "C:\\Program Files\\Demo"};
  const std::string resolved = wux::ResolveDirectory(dir, folders);
  WUX_FUZZ_CHECK(StartsWith(resolved, folders.WindowsFolder) || StartsWith(resolved, folders.SysDrive));
  // Macros naming the install folder or one below it must resolve under the destination.
  if (wux::IsSubMacro(dir.Macro) || wux::IsAltMacro(dir.Macro) || wux::IsInstallDirMacro(dir.Macro))
    WUX_FUZZ_CHECK(StartsWith(resolved, folders.Destination));

  const wux::DesktopEntry desktop = wux::CutDesktopEntry(entry);
  // Only with at least four tildes are all five desktop fields present; Program and Icon rejoin
  // macro and path with no separator.
  if (tildes >= 4)
    WUX_FUZZ_CHECK(desktop.Name + "~" + desktop.Program.Macro + desktop.Program.Path + "~" + desktop.DesktopMark + "~" +
                       desktop.StartMenuMark + "~" + desktop.Icon.Macro + desktop.Icon.Path ==
                   entry);
  const wux::IniSetupEntry ini = wux::CutIniSetupEntry(entry);
  if (tildes >= 2) WUX_FUZZ_CHECK(ini.Section + "~" + ini.Key + "~" + ini.Value.Macro + ini.Value.Path == entry);

  const wux::MacroPath split = wux::SplitMacroPath(entry);
  WUX_FUZZ_CHECK(split.Macro + split.Path == entry);
  // A macro prefix, when present, always ends at its closing '>'.
  WUX_FUZZ_CHECK(split.Macro.empty() || split.Macro.back() == '>');

  const std::string launch = wux::RewriteLaunchProgram(entry, dir.Macro, resolved);
  // The launch setting is either left alone or moved under the resolved folder followed by a
  // backslash.
  WUX_FUZZ_CHECK(launch == entry || StartsWith(launch, resolved + "\\"));

  // What the safe-name rule lets through stays below its folder.
  if (wux::UnsafeNameReason(entry).empty()) {
    WUX_FUZZ_CHECK(!entry.empty() && entry[0] != '\\' && entry[0] != '/');
    WUX_FUZZ_CHECK(entry.find(':') == std::string::npos);
    // Wrapping in backslashes and turning slashes into backslashes makes a ".." at the start,
    // middle or end show as "\..\": "a/../b" becomes "\a\..\b\".
    std::string parts = "\\" + entry + "\\";
    for (char& c : parts)
      if (c == '/') c = '\\';
    WUX_FUZZ_CHECK(parts.find("\\..\\") == std::string::npos);
  }
  return 0;
}
