#pragma once
// The exit codes of both programs, wux and wux-setup, in one place (the
// README's tables list the same values).

namespace wux::app {

enum ExitCode : int {
  kExitOk = 0,          // done: the command succeeded, the set was installed
  kExitFailed = 1,      // a data or file error; not installed (failed, cancelled, declined)
  kExitUsage = 2,       // the command line is wrong or cannot be carried out here
  kExitLicence = 3,     // wux-setup --unattended: the set has a licence that was not accepted
  kExitNotStarted = 4,  // wux-setup: installed, but the program to start at the end could not be started
};

}  // namespace wux::app
