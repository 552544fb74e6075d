#include "platform/temp_folder.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/exceptions.h"
#include "platform/win32/wide.h"

namespace wux {

TempFolder::TempFolder(const std::string& tag) {
  std::wstring folder(::GetTempPathW(0, nullptr), L'\0');
  const DWORD n = folder.empty() ? 0 : ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  folder.resize(n < folder.size() ? n : 0);
  if (folder.empty()) throw EInOutError("Unable to find the folder for temporary files");
  std::random_device random;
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

TempFolder::~TempFolder() {
  namespace sfs = std::filesystem;
  const sfs::path root(win32::Utf8ToWide(path_));
  std::error_code ec;
  // Read-only files and folders must not keep the tree alive.
  for (auto it = sfs::recursive_directory_iterator(root, ec); !ec && it != sfs::recursive_directory_iterator();
       it.increment(ec))
    ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  sfs::remove_all(root, ec);
}

}  // namespace wux
