/*
 * Prints an uninstall plan and asks once whether to go ahead. It then writes one counted line per
 * step and the summary, and every text passes through TerminalText first.
 */
#include "ui/console/console_uninstall_view.h"

#include "platform/code_page.h"
#include "platform/terminal_text.h"

namespace wux::console {

bool ConsoleUninstallView::ConfirmPlan(const std::string& title, const std::vector<std::string>& lines) {
  out_ << "== " << TerminalText(title) << " ==\n";
  for (const std::string& line : lines) out_ << TerminalText(line) << "\n";
  for (;;) {
    out_ << "Remove it? [Y/n] " << kFlush;
    const InputLine answer = in_.ReadLine();
    if (answer.kind != InputLine::Kind::Line) {
      out_ << "\n";
      return false;
    }
    // Compared upper-cased, so "yes" and "Yes" both go ahead. Blanks are not trimmed, so " y" is
    // asked again.
    const std::string text = UpperCase(answer.text);
    if (text.empty() || text == "Y" || text == "YES") return true;
    if (text == "N" || text == "NO") return false;
  }
}

void ConsoleUninstallView::ShowStep(const std::string& line, size_t done, size_t total) {
  // For example "[3/10] " before the step's line.
  out_ << "[" << done << "/" << total << "] " << TerminalText(line) << "\n";
}

// The completeness flag does not change what is printed.
void ConsoleUninstallView::ShowResult(const std::string& summary, bool) {
  out_ << TerminalText(summary) << "\n" << kFlush;
}

void ConsoleUninstallView::ShowError(const std::string& message) {
  out_ << "Error: " << TerminalText(message) << "\n" << kFlush;
}

}  // namespace wux::console
