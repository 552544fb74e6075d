/*
 * Creates a fresh, uniquely named folder under the user's temporary folder when a TempFolder is
 * built. When it is destroyed, the folder and all its contents are removed; its path is kept in
 * UTF-8.
 */
#include "platform/temp_folder.h"

#include <random>

#include "platform/exceptions.h"
#include "platform/path_parts.h"
#include "platform/win32/wide.h"

namespace wux {

TempFolder::TempFolder(const std::string& tag) {
  std::wstring folder(::GetTempPathW(0, nullptr), L'\0');
  const DWORD n = folder.empty() ? 0 : ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  folder.resize(n < folder.size() ? n : 0);
  if (folder.empty()) throw EInOutError("Unable to find the folder for temporary files");
  std::random_device random;
  // For tag wux, process 1234 and random number 42, the name is <temp>wux-1234-42. Only a clash
  // with an existing folder leads to another try, up to 100 tries; any other failure goes straight
  // to the throw.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring candidate = folder + win32::Utf8ToWide(tag) + L"-" + std::to_wstring(::GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(random() % 1000000);
    if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = win32::WideToUtf8(candidate);
      return;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw EInOutError("Unable to create directory " + win32::WideToUtf8(folder) + tag);
}

namespace {

// Removes a host folder and everything in it. Links are removed, never
// followed, and read-only entries do not keep the tree alive.
void RemoveHostTree(const std::string& hostFolder) {
  for (const fs::detail::HostEntry& entry : fs::detail::HostFolderEntries(hostFolder)) {
    const std::wstring path = win32::LongPathForm(win32::Utf8ToWide(entry.path));
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (entry.realFolder)
      RemoveHostTree(entry.path);
    else if (!::DeleteFileW(path.c_str()))
      ::RemoveDirectoryW(path.c_str());  // a link to a folder
  }
  const std::wstring folder = win32::LongPathForm(win32::Utf8ToWide(hostFolder));
  ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempFolder::~TempFolder() { RemoveHostTree(path_); }

}  // namespace wux
