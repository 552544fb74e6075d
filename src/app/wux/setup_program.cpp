/*
 * Checks whether a file can serve as a set's install.exe by reading its DOS and PE headers, and
 * builds the list of places such a program is looked for. SetupProgramFault returns a reason as
 * text, or nothing when the file is a 32-bit x86 program. SetupProgramCandidates only builds paths
 * and tests none of them.
 */
#include "app/wux/setup_program.h"

#include <array>
#include <cstdint>

#include "archive/byte_order.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/process.h"

namespace wux::app {
namespace {

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kOptionalMagicPe32 = 0x010B;

}  // namespace

std::optional<std::string> SetupProgramFault(const std::string& path) {
  if (!fs::FileExists(path)) return "no such file";
  try {
    FileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::array<uint8_t, 64> dos{};
    // Reads the 64-byte DOS header. A shorter file, or one that does not start with MZ, is
    // rejected.
    if (file.Read(dos.data(), 64) != 64 || dos[0] != 'M' || dos[1] != 'Z') return "not a Windows program";
    // Offset 0x3C of the DOS header holds the file offset of the PE signature.
    const uint32_t peOffset = GetLE32(&dos[0x3C]);
    std::array<uint8_t, 26> pe{};
    // The 26 bytes are the 4-byte signature, the 20-byte COFF header (machine at 4) and the first
    // two bytes of the optional header (its magic at 24).
    if (file.Seek(peOffset, SeekOrigin::Begin) != static_cast<int64_t>(peOffset) || file.Read(pe.data(), 26) != 26 ||
        pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0)
      return "not a Windows program (an MZ file without a PE header)";
    const uint16_t machine = GetLE16(&pe[4]);
    const uint16_t magic = GetLE16(&pe[24]);
    // This is tested before the general check so that a 64-bit program gets its own, clearer
    // reason.
    if (machine == kMachineAmd64) return "a 64-bit Windows program, which 32-bit Windows cannot run";
    if (machine != kMachineI386 || magic != kOptionalMagicPe32) return "not a 32-bit x86 Windows program";
  } catch (const Exception& e) {
    // Errors from opening or reading the file become the returned reason rather than passing on.
    return Utf8Message(e);
  }
  return std::nullopt;
}

std::vector<std::string> SetupProgramCandidates() {
  std::vector<std::string> found;
  const std::string self = CurrentProgramPath();
  // When the running program's path is unknown, the two candidates beside it are skipped.
  if (!self.empty()) {
    const std::string folder = ExtractFilePath(fs::WindowsPathOf(self));
    found.push_back(folder + "install.exe");
    // For example, C:\p\bin\wux.exe gives C:\p\bin\install.exe first, then the share path built
    // from C:\p\bin\.
    found.push_back(fs::ExpandFileName(folder + "..\\share\\wux\\install.exe"));
  }
#if defined(WUX_BUILT_WINDOWS_SETUP) && defined(WUX_BUILD_FOLDER)
  // The program the build was given, for a wux that runs in its build
  // folder; an installed copy has its own in share/wux.
  const std::string buildFolder = std::string(WUX_BUILD_FOLDER) + "/";
  if (self.compare(0, buildFolder.size(), buildFolder) == 0)
    found.push_back(fs::WindowsPathOf(WUX_BUILT_WINDOWS_SETUP));
#endif
  return found;
}

}  // namespace wux::app
