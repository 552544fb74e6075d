// Starts a program the ways Windows starts programs and reports what the
// user would see in a console window, for the tests of the programs'
// console behaviour under Wine:
//
//   console_driver.exe prompt PROGRAM [ARGS...]
//       as typed in a Command Prompt: the driver has a console of its own,
//       a console program shares it, a GUI program starts without one
//       (DETACHED_PROCESS, as Windows starts it there). Prints "exit N"
//       and then the console's text.
//   console_driver.exe double-click [--wait TEXT] PROGRAM [ARGS...]
//       as Explorer starts it: the driver has no console. Waits until the
//       program shows a window, or a console holding TEXT, and prints
//       "console: no" or "console: yes" and that console's text; then
//       ends the program.
//
// Exit code 0 when the program could be run and watched, else 1.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/wide.h"

namespace wux::test {
namespace {

constexpr DWORD kRunLimitMs = 90000;  // a program that hangs fails the test instead of blocking CTest

// The driver's own standard output, kept before it gives up its console.
HANDLE gReport = nullptr;

void Report(const std::string& text) {
  DWORD written = 0;
  ::WriteFile(gReport, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

struct Child {
  PROCESS_INFORMATION info{};
  bool started = false;
  ~Child() {
    if (!started) return;
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
  }
};

// noStandardHandles: the program gets no standard handles at all, as from
// Explorer (Wine would otherwise hand it the driver's).
bool Start(Child& child, const std::vector<std::wstring>& argv, DWORD flags, bool noStandardHandles = false) {
  std::wstring line;
  for (const std::wstring& arg : argv) line += (line.empty() ? L"" : L" ") + win32::QuoteArgument(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW | (noStandardHandles ? STARTF_USESTDHANDLES : 0);
  startup.wShowWindow = SW_SHOWNORMAL;
  child.started = ::CreateProcessW(argv[0].c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                                   &startup, &child.info) != 0;
  if (!child.started) Report("cannot start the program: error " + std::to_string(::GetLastError()) + "\n");
  return child.started;
}

// The text of the console the driver is attached to, row by row without
// the padding at the end of each row, up to the cursor's row.
std::string ConsoleText() {
  win32::Handle screen(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(screen.Get(), &info)) return {};
  std::string text;
  std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    if (!::ReadConsoleOutputCharacterW(screen.Get(), row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read))
      break;
    std::wstring line = row.substr(0, read);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += win32::WideToUtf8(line) + "\n";
  }
  return text;
}

// Whether a program file is a GUI program (IMAGE_SUBSYSTEM_WINDOWS_GUI).
bool IsGuiProgram(const std::wstring& path) {
  win32::Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  unsigned char header[1024] = {};
  DWORD read = 0;
  if (!::ReadFile(file.Get(), header, sizeof header, &read, nullptr) || read < 0x40) return false;
  const DWORD pe = header[0x3C] | header[0x3D] << 8 | header[0x3E] << 16 | static_cast<DWORD>(header[0x3F]) << 24;
  const DWORD subsystemAt = pe + 24 + 68;  // the optional header's Subsystem field
  return subsystemAt + 2 <= read && header[subsystemAt] == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

int Prompt(const std::vector<std::wstring>& argv) {
  ::FreeConsole();
  if (!::AllocConsole()) {
    Report("cannot open a console\n");
    return 1;
  }
  Child child;
  if (!Start(child, argv, IsGuiProgram(argv[0]) ? DETACHED_PROCESS : 0)) return 1;
  if (::WaitForSingleObject(child.info.hProcess, kRunLimitMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(child.info.hProcess, 1);
    Report("the program did not end\n" + ConsoleText());
    return 1;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(child.info.hProcess, &code);
  Report("exit " + std::to_string(code) + "\n" + ConsoleText());
  return 0;
}

struct WindowSearch {
  DWORD process;
  bool found = false;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == search.process && ::IsWindowVisible(window)) {
    search.found = true;
    return FALSE;
  }
  return TRUE;
}

bool HasVisibleWindow(DWORD process) {
  WindowSearch search{process};
  ::EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int DoubleClick(const std::string& waitText, const std::vector<std::wstring>& argv) {
  ::FreeConsole();
  Child child;
  if (!Start(child, argv, 0, true)) return 1;
  const DWORD start = ::GetTickCount();
  std::string seen;
  int result = 1;
  while (::GetTickCount() - start < kRunLimitMs) {
    if (::WaitForSingleObject(child.info.hProcess, 200) == WAIT_OBJECT_0) {
      DWORD code = 0;
      ::GetExitCodeProcess(child.info.hProcess, &code);
      Report("the program ended with " + std::to_string(code) + " before it showed anything\n");
      return 1;
    }
    if (::AttachConsole(child.info.dwProcessId)) {
      seen = ConsoleText();
      ::FreeConsole();
      if (waitText.empty() || seen.find(waitText) != std::string::npos) {
        Report("console: yes\n" + seen);
        result = 0;
        break;
      }
    } else if (waitText.empty() && HasVisibleWindow(child.info.dwProcessId)) {
      Report("console: no\n");
      result = 0;
      break;
    }
  }
  if (result != 0) Report("nothing expected appeared in time; the console showed:\n" + seen);
  ::TerminateProcess(child.info.hProcess, 1);
  ::WaitForSingleObject(child.info.hProcess, 5000);
  return result;
}

}  // namespace
}  // namespace wux::test

int wmain(int argc, wchar_t** argv) {
  using namespace wux::test;
  gReport = ::GetStdHandle(STD_OUTPUT_HANDLE);
  std::vector<std::wstring> args(argv + 1, argv + argc);
  const auto usage = [] {
    Report("usage: console_driver.exe prompt|double-click [--wait TEXT] PROGRAM [ARGS...]\n");
    return 2;
  };
  if (args.size() < 2) return usage();
  const std::wstring mode = args[0];
  args.erase(args.begin());
  if (mode == L"prompt") return Prompt(args);
  if (mode != L"double-click") return usage();
  std::string waitText;
  if (args[0] == L"--wait") {
    if (args.size() < 3) return usage();
    waitText = wux::win32::WideToUtf8(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  return DoubleClick(waitText, args);
}
