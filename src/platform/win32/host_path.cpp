/*
 * Opens and tests host files by UTF-8 path, widening each path into long-path form before calling
 * the wide-character Windows functions.
 */
#include "platform/host_path.h"

#include "platform/win32/wide.h"

namespace wux::detail {

std::FILE* OpenHostFile(const std::string& hostPath, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return ::_wfopen(win32::LongPathForm(win32::Utf8ToWide(hostPath)).c_str(), wideMode.c_str());
}

bool IsHostFile(const std::string& hostPath) {
  const DWORD attributes = ::GetFileAttributesW(win32::LongPathForm(win32::Utf8ToWide(hostPath)).c_str());
  // A missing or unreadable path counts as no file, and so does a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace wux::detail
