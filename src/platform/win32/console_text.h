#pragma once
// UTF-8 text shown on a Windows console as UTF-16, which shows every
// character whatever the console's code page.

#include <string>
#include <string_view>

#include "platform/win32/wide.h"

namespace wux::win32 {

// The console a C runtime file descriptor (0, 1, 2) leads to, or nullptr
// when it leads to a file, a pipe or nowhere.
HANDLE ConsoleOf(int fd);

// Writes pieces of UTF-8 text to one console. A character cut by the end
// of a piece waits for the rest of its bytes.
class ConsoleText {
public:
  explicit ConsoleText(HANDLE console) : console_(console) {}
  HANDLE Console() const { return console_; }
  // False when the console took nothing.
  bool Write(std::string_view utf8);

private:
  HANDLE console_;
  std::string pending_;
};

}  // namespace wux::win32
