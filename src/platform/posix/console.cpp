#include "platform/console.h"

#include <unistd.h>

namespace wux {

bool IsTerminal(int fd) { return ::isatty(fd) != 0; }

void UseUtf8Console() {}

}  // namespace wux
