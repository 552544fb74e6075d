#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include "platform/win32/wide.h"

#include <shellapi.h>

namespace wux {

std::vector<std::string> Utf8Arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(win32::WideToUtf8(wide[i]));
  ::LocalFree(wide);
  return args;
}

bool IsTerminal(int fd) { return ::_isatty(fd) != 0; }

void UseBinaryStandardStreams() {
  ::_setmode(0, _O_BINARY);
  ::_setmode(1, _O_BINARY);
}

void UseUtf8Console() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

}  // namespace wux
