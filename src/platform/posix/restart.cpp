/*
 * Restarts or shuts down the Wine session of the current prefix by running wineboot.
 * PlanWineRestart turns the exit flags into a wineboot command with WINEPREFIX set.
 * WineRestartService::Restart first checks RestartAllowed, then plans, logs and runs that command
 * and waits for it. Each failure becomes a message that ends by asking the user to restart.
 */
#include "platform/restart.h"

#include <cstring>

#include "platform/host.h"

namespace wux {
namespace {

// Appended to every failure message.
const char kRestartYourself[] = " Please restart it yourself to complete the installation.";

}  // namespace

std::unique_ptr<RestartService> MakeSystemRestartService() { return std::make_unique<WineRestartService>(); }

std::optional<ProcessCommand> PlanWineRestart(uint32_t flags, const std::string& prefix,
                                              const std::string& searchPath) {
  const auto wineboot = FindProgram("wineboot", searchPath);
  if (!wineboot) return std::nullopt;
  // As Windows does, the session's programs are asked to end first
  // (--end-session); then the prefix goes through its restart steps
  // (--restart: pending renames, RunOnce) or stops there (--shutdown).
  ProcessCommand command;
  command.argv = {*wineboot, "--end-session"};
  // Reboot wins over shutdown and power-off; with none of them only --end-session is passed, and
  // kEwxReboot|kEwxForce gives "wineboot --end-session --restart --force".
  if (flags & kEwxReboot)
    command.argv.emplace_back("--restart");
  else if (flags & (kEwxShutdown | kEwxPowerOff))
    command.argv.emplace_back("--shutdown");
  if (flags & kEwxForce) command.argv.emplace_back("--force");
  command.environment.emplace_back("WINEPREFIX", prefix);
  return command;
}

WineRestartService::WineRestartService(TextOutput& log) : log_(log) {}
// Without a given output, the log goes to standard error.
WineRestartService::WineRestartService() : log_(StandardError()) {}

RestartOutcome WineRestartService::Restart(uint32_t flags) {
  const std::string request = "wux: restart of Windows requested (flags " + std::to_string(flags) + ")";
  if (!RestartAllowed()) {
    log_ << request << "; not restarting: restarts are not allowed (--allow-restart)\n";
    return {false, std::string("Windows was not restarted: restarting is turned off for this setup "
                               "(start it with --allow-restart to restart the Wine session).") +
                       kRestartYourself};
  }
  const std::string prefix = Host().prefix;
  const auto command = PlanWineRestart(flags, prefix, ProgramSearchPath());
  if (!command) {
    log_ << request << "; not restarting: wineboot is not installed\n";
    return {false, std::string("Windows was not restarted: no restart is possible here "
                               "(wineboot was not found).") +
                       kRestartYourself};
  }
  log_ << request << "; running";
  for (const std::string& arg : command->argv) log_ << " " << arg;
  log_ << " for the prefix " << prefix << "\n";
  int error = 0;
  const auto pid = SpawnProcess(*command, error);
  // The restart is waited for; a failed start counts as -1.
  const int status = pid ? WaitForProcess(*pid) : -1;
  if (status == 0) return {true, ""};
  // A failed start reports the error text of the errno value; otherwise the exit status, which is
  // -1 for a child killed by a signal.
  const std::string why = pid ? "wineboot ended with status " + std::to_string(status) : std::strerror(error);
  log_ << "wux: restart failed: " << why << "\n";
  return {false, "Windows was not restarted: " + why + "." + kRestartYourself};
}

}  // namespace wux
