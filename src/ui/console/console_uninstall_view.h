#pragma once
// The uninstall session on the console: the plan as text, one question,
// a line per step and the result.

#include "forms/uninstall_session.h"
#include "platform/text_output.h"
#include "ui/console/line_input.h"

namespace wux::console {

class ConsoleUninstallView : public UninstallView {
public:
  ConsoleUninstallView(LineSource& in, TextOutput& out) : in_(in), out_(out) {}
  // Asks "Remove it? [Y/n]": y, yes or an empty line go ahead; n, no, the
  // end of input or Ctrl-C do not; anything else asks again.
  bool ConfirmPlan(const std::string& title, const std::vector<std::string>& lines) override;
  void ShowStep(const std::string& line, size_t done, size_t total) override;
  void ShowResult(const std::string& summary, bool complete) override;
  void ShowError(const std::string& message) override;

private:
  LineSource& in_;
  TextOutput& out_;
};

}  // namespace wux::console
