#pragma once
// Removing an install from the setup program (wux-setup --uninstall
// FOLDER): the plan is shown, confirmed once, carried out step by step and
// its result shown, by whichever front end runs the session. The views hold
// no logic: they show what the session hands them and return the answer.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/text_output.h"

namespace wux {

class UninstallView {
public:
  virtual ~UninstallView() = default;
  // The plan, as lines of text; true to go ahead.
  virtual bool ConfirmPlan(const std::string& title, const std::vector<std::string>& lines) = 0;
  // One step carried out (a line of text), `done` of `total`.
  virtual void ShowStep(const std::string& line, size_t done, size_t total) = 0;
  // The end: a one-line summary; complete when everything planned went.
  virtual void ShowResult(const std::string& summary, bool complete) = 0;
  // The uninstall could not start (no log, unreadable log).
  virtual void ShowError(const std::string& message) = 0;
};

// Runs the session for the install in `folder` (a Windows path of the
// folder or of its uninstall.cfg). Exit code: 0 when everything planned was
// removed, 1 when something failed, the user declined, or there was no log.
int RunUninstallSession(const std::string& folder, UninstallView& view);

// Without questions: every line goes to each of the streams (unattended
// runs: standard error and the log file).
class StreamUninstallView : public UninstallView {
public:
  explicit StreamUninstallView(std::vector<TextOutput*> outs) : outs_(std::move(outs)) {}
  bool ConfirmPlan(const std::string& title, const std::vector<std::string>& lines) override;
  void ShowStep(const std::string& line, size_t done, size_t total) override;
  void ShowResult(const std::string& summary, bool complete) override;
  void ShowError(const std::string& message) override;

private:
  void Line(const std::string& text);
  std::vector<TextOutput*> outs_;
};

}  // namespace wux
