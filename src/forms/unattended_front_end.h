#pragma once
// Unattended runs: a headless front end that takes the wizard's choices
// from options instead of a user. The preparation stage runs as usual; the
// wizard is walked page by page through its own handlers (so its skip rules
// hold), each page's controls set from the options where they are given and
// left at their presets otherwise, and Install is pressed on the Ready page.
// Questions are answered by an UnattendedUi, which logs everything.
//
// The program to start at the end is started only with --finish launch: a
// set whose preset is "Launch Program after installed" returns to Windows
// instead. (A set's next setup program, a "Launch" value with "SETUP." in
// it, is started whatever the choice, as in every run.)
//
// Outcome: installed when the install run went through without an error
// message; installed, but the program to start at the end was not started;
// the licence not accepted when the set has one and --accept-license was
// not given (the wizard is declined before anything is installed); failed
// for anything else.

#include <string>
#include <vector>

#include "forms/front_end.h"
#include "install/unattended.h"

namespace wux {

class RunRecorder;
class TWUX;

enum class UnattendedOutcome { Installed, LaunchFailed, Failed, LicenceNotAccepted };

class UnattendedFrontEnd : public FrontEnd {
public:
  UnattendedFrontEnd(const UnattendedOptions& options, UnattendedUi& ui) : options_(options), ui_(ui) {}
  void Attach(SetupApplication& app) override { app_ = &app; }
  void WaitForEvents(TForm& active, int64_t timeoutMs) override;
  int64_t TickCount() override { return now_; }

  // How the finished run ended, whose boxes `run` saw.
  UnattendedOutcome Outcome(const RunRecorder& run) const;

private:
  void Drive(TWUX& wizard);
  void Fail(TWUX& wizard, const std::string& reason);

  UnattendedOptions options_;
  UnattendedUi& ui_;
  SetupApplication* app_ = nullptr;
  int64_t now_ = 0;
  int steps_ = 0;
  bool licenceRefused_ = false;
  bool foldersPageSeen_ = false;
  bool failed_ = false;
};

}  // namespace wux
