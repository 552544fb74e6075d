/*
 * Starts, finds and waits for host processes on Windows. FindProgram resolves a bare name along a
 * search path such as the one ProgramSearchPath returns. SpawnProcess quotes each argument with
 * QuoteArgument, builds a wide environment block, starts the program and files its process handle
 * under its id in a table guarded by one mutex. WaitForProcess and DetachProcess each take the
 * handle out of that table, so only the first of them to run for an id acts on it, and an id is
 * known only after SpawnProcess.
 */
#include "platform/process.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/win32/wide.h"

namespace wux {

namespace win32 {

std::wstring QuoteArgument(std::wstring_view arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) return std::wstring(arg);
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

}  // namespace win32

namespace {

// The handles of started processes, kept until they are waited for or let
// go, so that their ids cannot be reused meanwhile.
std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}
std::map<pid_t, win32::Handle>& Table() {
  static std::map<pid_t, win32::Handle> table;
  return table;
}

win32::Handle TakeProcess(pid_t pid) {
  std::lock_guard<std::mutex> guard(TableLock());
  const auto it = Table().find(pid);
  if (it == Table().end()) return {};
  win32::Handle h = std::move(it->second);
  Table().erase(it);
  return h;
}

bool IsFile(const std::wstring& path) {
  const DWORD attr = ::GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

// The process's environment block with the given values set or replaced.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::wstring block;
  wchar_t* current = ::GetEnvironmentStringsW();
  // Entries whose name matches a change, ignoring case, are dropped, and each change is appended
  // after the kept entries.
  for (const wchar_t* e = current; e && *e; e += wcslen(e) + 1) {
    const std::wstring entry = e;
    bool replaced = false;
    for (const auto& change : changes) {
      const std::wstring name = win32::Utf8ToWide(change.first) + L"=";
      if (::CompareStringOrdinal(entry.c_str(), static_cast<int>(std::min(entry.size(), name.size())), name.c_str(),
                                 static_cast<int>(name.size()), TRUE) == CSTR_EQUAL)
        replaced = true;
    }
    if (!replaced) block += entry + L'\0';
  }
  if (current) ::FreeEnvironmentStringsW(current);
  for (const auto& [name, value] : changes) block += win32::Utf8ToWide(name + "=" + value) + L'\0';
  block += L'\0';
  return block;
}

}  // namespace

std::string CurrentProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  // GetModuleFileNameW returns the full buffer size when it had to cut the path, so the buffer
  // doubles until the path fits. A result of 0 is a failure and gives an empty string.
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return win32::WideToUtf8(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramSearchPath() {
  // The wide environment: the narrow one is in the ANSI code page.
  std::wstring path(::GetEnvironmentVariableW(L"PATH", nullptr, 0), L'\0');
  // The first call gives the size with the closing NUL and the second gives the length without it.
  // A failed call, or a result not below the size because PATH grew in between, leaves the string
  // empty, and the default folders are returned.
  const DWORD n = path.empty() ? 0 : ::GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
  path.resize(n < path.size() ? n : 0);
  return path.empty() ? "C:\\WINDOWS\\system32;C:\\WINDOWS" : win32::WideToUtf8(path);
}

std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath) {
  if (name.empty()) return std::nullopt;
  // A name with a dot is tried only as given. Otherwise the bare name is tried first, then .exe,
  // .com and .bat, and the first that exists wins.
  const bool hasExtension = name.find('.') != std::string::npos;
  const auto probe = [&](const std::string& candidate) -> std::optional<std::string> {
    for (const char* ext : {"", ".exe", ".com", ".bat"}) {
      if (*ext && hasExtension) break;
      const std::string full = candidate + ext;
      if (IsFile(win32::Utf8ToWide(full))) return full;
    }
    return std::nullopt;
  };
  // A name with a folder or drive part is probed where it is, not searched for.
  if (name.find_first_of("\\/:") != std::string::npos) return probe(name);
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(';', start);
    if (end == std::string::npos) end = searchPath.size();
    // An empty element stands for the current folder, including the one after a trailing ';' and
    // an empty search path.
    std::string folder = end > start ? searchPath.substr(start, end - start) : std::string(".");
    if (folder.back() != '\\' && folder.back() != '/') folder.push_back('\\');
    if (auto found = probe(folder + name)) return found;
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<pid_t> SpawnProcess(const ProcessCommand& command, int& error) {
  error = 0;
  if (command.argv.empty()) {
    error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  const std::wstring program = win32::Utf8ToWide(command.argv[0]);
  std::wstring line;
  for (const std::string& arg : command.argv) {
    if (!line.empty()) line += L' ';
    line += win32::QuoteArgument(win32::Utf8ToWide(arg));
  }
  std::wstring environment = EnvironmentBlock(command.environment);
  const std::wstring folder = win32::Utf8ToWide(command.workingDirectory);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // CreateProcessW takes the command line through line.data() because it may write into it. The
  // wide block needs CREATE_UNICODE_ENVIRONMENT, and no handles are inherited.
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    error = static_cast<int>(::GetLastError());
    return std::nullopt;
  }
  ::CloseHandle(info.hThread);
  const auto pid = static_cast<pid_t>(info.dwProcessId);
  std::lock_guard<std::mutex> guard(TableLock());
  Table()[pid] = win32::Handle(info.hProcess);
  return pid;
}

int WaitForProcess(pid_t pid) {
  win32::Handle process = TakeProcess(pid);
  // -1 comes back for an id not in the table (never spawned, already waited for or detached) and
  // for a failed wait. The handle leaves the table before the wait, so the lock is not held while
  // waiting.
  if (!process.Valid()) return -1;
  DWORD code = 0;
  if (::WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 || !::GetExitCodeProcess(process.Get(), &code))
    return -1;
  return static_cast<int>(code);
}

// The Handle taken out closes as soon as it is destroyed, without waiting for the process.
void DetachProcess(pid_t pid) { TakeProcess(pid); }

}  // namespace wux
