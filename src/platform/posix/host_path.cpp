/*
 * Opens files and checks for regular files through the C library and stat, given host paths.
 */
#include "platform/host_path.h"

#include <sys/stat.h>

namespace wux::detail {

std::FILE* OpenHostFile(const std::string& hostPath, const char* mode) { return std::fopen(hostPath.c_str(), mode); }

bool IsHostFile(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace wux::detail
