/*
 * Warn's default: ANSI text as UTF-8, controls escaped, one prefixed standard-error line.
 */
#include "platform/ui_port.h"

#include "platform/code_page.h"
#include "platform/terminal_text.h"
#include "platform/text_output.h"

namespace wux {

void UiPort::Warn(const std::string& text) {
  StandardError() << "wux-setup: warning: " << TerminalText(AnsiToUtf8(text)) << "\n";
}

}  // namespace wux
