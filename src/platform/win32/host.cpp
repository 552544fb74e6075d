#include "platform/host.h"

#include <cstdlib>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/win32/wide.h"

// On Windows the Windows paths are the real ones: no drive is mapped, the
// Windows folder is the system's, the current folder the process's. A host
// with mapped drives (MakeHostEnvironment) serves tests that want a drive C:
// of their own in a scratch folder; its drive Z: is the root of the real
// drive that holds that folder.

namespace wux {
namespace {

HostEnvironment& Current() {
  static HostEnvironment env;
  return env;
}

std::string FullHostPath(const std::string& path) {
  const std::wstring wide = win32::Utf8ToWide(path);
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(written);
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  return win32::WideToUtf8(full);
}

std::string SystemFolder(UINT(WINAPI* query)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT n = query(buffer, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return "C:\\WINDOWS";
  return win32::WideToAnsi(std::wstring_view(buffer, n));
}

}  // namespace

HostEnvironment& Host() { return Current(); }

// Windows has no prefix: the drives are real.
std::string DefaultPrefix() { return {}; }

HostEnvironment MakeHostEnvironment(const std::string& prefix) {
  HostEnvironment env;
  env.prefix = FullHostPath(prefix);
  const std::wstring root = win32::Utf8ToWide(env.prefix);
  ::CreateDirectoryW(root.c_str(), nullptr);
  ::CreateDirectoryW((root + L"\\drive_c").c_str(), nullptr);
  env.drives['C'] = env.prefix + "\\drive_c";
  // Z: is the root of the prefix's own drive, as Z: is the root of a Linux
  // host: every other file of the machine has a Windows name there.
  env.drives['Z'] = env.prefix.substr(0, 3);
  env.currentDir = "C:\\";
  return env;
}

// The drives are the machine's own: there is nothing to lay out.
void PreparePrefix() {}

void ConfigureHost(const HostOptions& options) {
  SetCodePageFromOption(options.codePage);

  if (!options.prefix.empty())
    throw Exception("--prefix is not used on Windows: the setup program installs onto the real drives");
  if (!options.drives.empty()) throw Exception("--drive is not used on Windows: every drive letter is the real one");

  HostEnvironment env;
  env.windowsDir = SystemFolder(::GetWindowsDirectoryW);
  if (options.currentDir) {
    Current() = env;
    Current().currentDir = fs::ExpandFileName(*options.currentDir);
    return;
  }
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, buffer);
  env.currentDir = n > 0 && n <= MAX_PATH ? win32::WideToAnsi(std::wstring_view(buffer, n)) : std::string("C:\\");
  Current() = env;
}

ScopedHost::ScopedHost(HostEnvironment env) : saved_(Current()) { Current() = std::move(env); }
ScopedHost::~ScopedHost() { Current() = saved_; }

}  // namespace wux
