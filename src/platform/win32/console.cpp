#include "platform/console.h"

#include <io.h>

#include <windows.h>

namespace wux {

bool IsTerminal(int fd) { return ::_isatty(fd) != 0; }

void UseUtf8Console() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

}  // namespace wux
