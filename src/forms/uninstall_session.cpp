/*
 * Runs one uninstall: plans it from the folder's log, asks the view to confirm, carries it out
 * with progress for each step, and reports a summary. The exit code is 0 only when everything
 * planned was removed. StreamUninstallView writes each line to all of its outputs and always
 * confirms.
 */
#include "forms/uninstall_session.h"

#include "install/uninstall_plan.h"
#include "platform/code_page.h"
#include "platform/terminal_text.h"

namespace wux {

int RunUninstallSession(const std::string& folder, UninstallView& view) {
  UninstallPlan plan;
  try {
    // A missing or unreadable log ends the session before anything is shown but the error.
    plan = PlanUninstall(FindUninstallLog(folder));
  } catch (const std::exception& e) {
    view.ShowError(Utf8Message(e));
    return 1;
  }
  // The program folder names the install when it has one, else the install folder.
  const std::string name = AnsiToUtf8(plan.ProgramFolder.empty() ? plan.InstallFolder : plan.ProgramFolder);
  if (!view.ConfirmPlan("Uninstall " + name, DescribePlan(plan))) {
    view.ShowResult("Nothing was removed.", false);
    return 1;
  }
  const bool complete = ExecuteUninstall(plan, [&view](const UninstallStep& step, size_t done, size_t total) {
    view.ShowStep(DescribeStep(step), done, total);
  });
  std::string summary = complete ? name + " has been uninstalled." : "Not everything of " + name + " could be removed.";
  // Kept files do not make the run incomplete; with two kept files the summary ends "2 file(s) it
  // did not install were kept."
  if (!plan.Kept.empty()) summary += " " + std::to_string(plan.Kept.size()) + " file(s) it did not install were kept.";
  view.ShowResult(summary, complete);
  return complete ? 0 : 1;
}

void StreamUninstallView::Line(const std::string& text) {
  // The text is converted once, then written and flushed to each output.
  const std::string shown = TerminalText(text);
  for (TextOutput* out : outs_) *out << shown << "\n" << kFlush;
}

bool StreamUninstallView::ConfirmPlan(const std::string& title, const std::vector<std::string>& lines) {
  Line(title);
  for (const std::string& line : lines) Line(line);
  return true;
}

void StreamUninstallView::ShowStep(const std::string& line, size_t, size_t) { Line(line); }

void StreamUninstallView::ShowResult(const std::string& summary, bool) { Line(summary); }

void StreamUninstallView::ShowError(const std::string& message) { Line("error: " + message); }

}  // namespace wux
