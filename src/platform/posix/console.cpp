/*
 * POSIX forms of the console helpers: arguments are passed on as the UTF-8 they already are,
 * without the program name, and the console setup calls do nothing.
 */
#include "platform/console.h"

#include <unistd.h>

namespace wux {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

bool IsTerminal(int fd) { return ::isatty(fd) != 0; }

void UseBinaryStandardStreams() {}

void UseUtf8Console() {}

void AttachParentConsole() {}

bool OpenOwnConsole() { return true; }

void UseUnicodeConsoleOutput() {}

}  // namespace wux
