/*
 * Implements the two helpers that both programs share. One turns a path argument into the engine's
 * Windows form. The other runs a command body so that any std::exception becomes a one-line
 * message on standard error and exit code kExitFailed.
 */
#include "app/common/command_line.h"

#include <cctype>

#include "app/common/exit_code.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/terminal_text.h"
#include "platform/text_output.h"

namespace wux::app {

// Only an argument that starts with a letter and a colon, such as "C:" or "d:\x", is treated as a
// Windows path and converted from UTF-8 to the code page. Anything else, such as "/home/x" or a
// one-character "a", goes through fs::WindowsPathOf.
std::string WindowsPathArgument(const std::string& arg) {
  if (arg.size() < 2 || !std::isalpha(static_cast<unsigned char>(arg[0])) || arg[1] != ':')
    return fs::WindowsPathOf(arg);
  try {
    return Utf8ToAnsiChecked(arg);
  } catch (const ECodePageText& e) {
    // The conversion error is rethrown with the argument in front, so the message says which path
    // the code page could not hold.
    throw Utf8Error<Exception>(arg + ": " + e.what() + ", so no install of this code page lies there");
  }
}

int RunGuarded(const char* tool, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    // Only std::exception is caught here. The message is shaped for the terminal as lines, and
    // control falls through to the kExitFailed return.
    StandardError() << tool << ": " << TerminalText(Utf8Message(e), TextLayout::Lines) << "\n";
  }
  return kExitFailed;
}

}  // namespace wux::app
