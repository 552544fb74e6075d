#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/win32/wide.h"

#include <shellapi.h>

namespace wux {
namespace {

struct StandardStream {
  int fd;
  DWORD id;
  const wchar_t* device;  // the console's end of it
  std::FILE* (*file)();
};

const StandardStream kStandardStreams[] = {
    {0, STD_INPUT_HANDLE, L"CONIN$", [] { return stdin; }},
    {1, STD_OUTPUT_HANDLE, L"CONOUT$", [] { return stdout; }},
    {2, STD_ERROR_HANDLE, L"CONOUT$", [] { return stderr; }},
};

// No handle at all (a GUI program started without a console), or one that
// names nothing usable.
bool LeadsNowhere(const StandardStream& stream) {
  const HANDLE h = ::GetStdHandle(stream.id);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return true;
  ::SetLastError(NO_ERROR);
  return ::GetFileType(h) == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR;
}

struct NowhereStreams {
  bool any = false;
  bool stream[3] = {false, false, false};
};

NowhereStreams FindNowhereStreams() {
  NowhereStreams found;
  for (const StandardStream& s : kStandardStreams) {
    found.stream[s.fd] = LeadsNowhere(s);
    found.any = found.any || found.stream[s.fd];
  }
  return found;
}

// Puts the console's end of a stream under the C runtime's descriptor of
// that stream (0, 1 or 2, which the rest of the program uses) and makes it
// the process's standard handle.
void ConnectToConsole(const StandardStream& stream) {
  const HANDLE console = ::CreateFileW(stream.device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(console), stream.fd == 0 ? _O_RDONLY : 0);
  if (fd < 0) {
    ::CloseHandle(console);
    return;
  }
  if (fd != stream.fd) {
    ::_dup2(fd, stream.fd);
    ::_close(fd);
  }
  ::SetStdHandle(stream.id, reinterpret_cast<HANDLE>(::_get_osfhandle(stream.fd)));
  std::clearerr(stream.file());
}

void ConnectNowhereStreams(const NowhereStreams& nowhere) {
  for (const StandardStream& s : kStandardStreams)
    if (nowhere.stream[s.fd]) ConnectToConsole(s);
}

// Sets the console's code pages back when the program ends: the console
// belongs to the Command Prompt as much as to us.
class CodePageRestorer {
public:
  CodePageRestorer() : input_(::GetConsoleCP()), output_(::GetConsoleOutputCP()) {}
  ~CodePageRestorer() {
    if (input_ != 0) ::SetConsoleCP(input_);
    if (output_ != 0) ::SetConsoleOutputCP(output_);
  }
  CodePageRestorer(const CodePageRestorer&) = delete;
  CodePageRestorer& operator=(const CodePageRestorer&) = delete;

private:
  UINT input_;
  UINT output_;
};

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(win32::WideToUtf8(wide[i]));
  ::LocalFree(wide);
  return args;
}

// _isatty also says yes for the NUL device; only a console is a terminal.
bool IsTerminal(int fd) {
  DWORD mode = 0;
  return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &mode) != 0;
}

void UseBinaryStandardStreams() {
  ::_setmode(0, _O_BINARY);
  ::_setmode(1, _O_BINARY);
}

void UseUtf8Console() {
  static const CodePageRestorer restorer;
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

void AttachParentConsole() {
  const NowhereStreams nowhere = FindNowhereStreams();
  if (nowhere.any && ::AttachConsole(ATTACH_PARENT_PROCESS)) ConnectNowhereStreams(nowhere);
}

bool OpenOwnConsole() {
  const NowhereStreams nowhere = FindNowhereStreams();
  if (!nowhere.any) return true;
  if (!::AllocConsole()) return false;
  ConnectNowhereStreams(nowhere);
  return true;
}

}  // namespace wux
