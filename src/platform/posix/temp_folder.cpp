/*
 * Creates a uniquely named folder under the system temp folder when built and deletes it with all
 * its contents when destroyed.
 */
#include "platform/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/exceptions.h"

namespace wux {

TempFolder::TempFolder(const std::string& tag) {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  // mkdtemp replaces the six X's in place, so pattern ends up as the created path; failure throws.
  std::string pattern = base + "/" + tag + "-XXXXXX";
  if (!mkdtemp(pattern.data())) throw EInOutError("Unable to create directory " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Read-only files and folders must not keep the tree alive.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Owner rights are added without following links, so a link's target is left alone.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
  }
  // Errors are ignored, so the destructor never throws.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace wux
