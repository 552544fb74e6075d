#pragma once
// The setup program that `wux pack` puts into a set as install.exe: a
// 32-bit Windows program (PE32, i386), the one kind every Windows runs.

#include <optional>
#include <string>
#include <vector>

namespace wux::app {

// Why a file cannot be a set's install.exe ("not a Windows program",
// "a 64-bit Windows program", ...), or nothing when it is a PE32 program.
// `path` is a Windows path.
std::optional<std::string> SetupProgramFault(const std::string& path);

// The places install.exe is looked for when --setup is not given, as
// Windows paths, first first: beside the running wux, in the installed
// share folder (<prefix>/share/wux beside <prefix>/bin), and, for a wux
// that runs in its build folder, the location the build was given.
std::vector<std::string> SetupProgramCandidates();

}  // namespace wux::app
