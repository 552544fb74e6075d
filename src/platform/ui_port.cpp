#include "platform/ui_port.h"

#include <iostream>

#include "platform/code_page.h"
#include "platform/terminal_text.h"

namespace wux {

void UiPort::Warn(const std::string& text) {
  std::cerr << "wux-setup: warning: " << TerminalText(AnsiToUtf8(text)) << "\n" << std::flush;
}

}  // namespace wux
