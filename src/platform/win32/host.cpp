#include "platform/host.h"

#include <cstdlib>
#include <functional>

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

// A path the system hands out through a buffer of the caller's: asked for
// its length first, however long it is.
template <class Size>
std::wstring AskedPath(const std::function<Size(Size, wchar_t*)>& query, const char* what) {
  std::wstring buffer(query(0, nullptr), L'\0');
  const Size n = buffer.empty() ? 0 : query(static_cast<Size>(buffer.size()), buffer.data());
  if (n == 0 || n >= buffer.size())
    throw Utf8Error<Exception>(std::string("Cannot read ") + what + ": " + win32::ErrorText(::GetLastError()));
  buffer.resize(n);
  return buffer;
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
  env.windowsDir = win32::WideToAnsi(AskedPath<UINT>(
      [](UINT size, wchar_t* buffer) { return ::GetWindowsDirectoryW(buffer, size); }, "the Windows folder"));
  Current() = env;
  if (options.currentDir) {
    Current().currentDir = fs::ExpandFileName(*options.currentDir);
    return;
  }
  // The current folder as the engine names it: a folder whose names the code
  // page cannot hold, or a network path, gets a drive letter of its own.
  const std::wstring current = AskedPath<DWORD>(
      [](DWORD size, wchar_t* buffer) { return ::GetCurrentDirectoryW(size, buffer); }, "the current folder");
  Current().currentDir = fs::WindowsPathOf(win32::WideToUtf8(current));
}

ScopedHost::ScopedHost(HostEnvironment env) : saved_(Current()) { Current() = std::move(env); }
ScopedHost::~ScopedHost() { Current() = saved_; }

}  // namespace wux
