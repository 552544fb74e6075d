#include "platform/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/exceptions.h"
#include "platform/file_system.h"

namespace wux {

TempFolder::TempFolder(const std::string& tag) {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  std::string pattern = base + "/" + tag + "-XXXXXX";
  if (!mkdtemp(pattern.data())) throw EInOutError("Unable to create directory " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Read-only files and folders must not keep the tree alive.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

TempHost::TempHost() : folder_("wux-host") {
  scope_ = std::make_unique<ScopedHost>(MakeHostEnvironment(folder_.HostPath()));
}

std::string TempHost::Host(const std::string& windowsPath) const { return fs::HostPath(windowsPath); }

void TempHost::WriteFile(const std::string& windowsPath, const std::string& bytes) const {
  const std::string folder = windowsPath.substr(0, windowsPath.rfind('\\') + 1);
  if (!folder.empty()) fs::ForceDirectories(folder);
  std::ofstream out(fs::HostPath(windowsPath), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw EFCreateError("Cannot create file " + windowsPath);
}

std::string TempHost::ReadFile(const std::string& windowsPath) const {
  std::ifstream in(fs::HostPath(windowsPath), std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file " + windowsPath);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace wux
