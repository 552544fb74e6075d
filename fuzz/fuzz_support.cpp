/*
 * Backs the shared fuzz helpers with one scratch host per process, reached only through TheHost,
 * so whichever helper runs first creates it. ResetFolder and WriteWholeFile turn Windows paths
 * into host paths through fs::HostPath, and CheckFilesOnlyUnder walks the whole host prefix to
 * find any file written outside the allowed folders.
 */
#include "fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/file_system.h"
#include "platform/temp_folder.h"

namespace wux::fuzz {
namespace {

namespace stdfs = std::filesystem;

// A function-local static is built on the first call and destroyed at normal exit, so every helper
// shares one prefix and its removal happens once.
TempHost& TheHost() {
  // Lives as long as the process; the scratch folder goes at a normal exit.
  static const auto host = std::make_unique<TempHost>();
  return *host;
}

}  // namespace

void EnsureHost() { TheHost(); }

void ResetFolder(const std::string& windowsPath) {
  EnsureHost();
  std::error_code ec;
  // The error_code form makes a folder that does not exist yet no failure; ForceDirectories then
  // makes it again, empty.
  stdfs::remove_all(fs::HostPath(windowsPath), ec);
  WUX_FUZZ_CHECK(fs::ForceDirectories(windowsPath));
}

void WriteWholeFile(const std::string& windowsPath, const uint8_t* data, size_t size) {
  std::ofstream out(fs::HostPath(windowsPath), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  WUX_FUZZ_CHECK(out.good());
}

void CheckFilesOnlyUnder(std::initializer_list<std::string> windowsFolders) {
  std::vector<std::string> allowed;
  // The trailing slash keeps "C:\IN" from also admitting a sibling such as "C:\INX".
  for (const std::string& folder : windowsFolders) allowed.push_back(fs::HostPath(folder) + "/");
  const std::string root = TheHost().Prefix();
  std::error_code ec;
  for (auto it = stdfs::recursive_directory_iterator(root, ec); !ec && it != stdfs::recursive_directory_iterator();
       it.increment(ec)) {
    // Only non-directory entries are judged, so empty folders left anywhere never abort; a walk
    // error ends the loop without a report.
    if (it->is_directory()) continue;
    const std::string path = it->path().string();
    bool inside = false;
    for (const std::string& folder : allowed) inside = inside || path.compare(0, folder.size(), folder) == 0;
    if (!inside) {
      std::fprintf(stderr, "file written outside the output folders: %s\n", path.c_str());
      std::abort();
    }
  }
}

}  // namespace wux::fuzz
