#pragma once
// Restarting "Windows" on request. On Linux there is no Windows session to
// end but the Wine session of the prefix; the host machine itself is never
// restarted. Unless restarts were allowed for the process (wux-setup's
// --allow-restart), a request is only logged and answered with a message
// for the user. When allowed, `wineboot` ends the programs of the prefix's
// Wine session and restarts it (WINEPREFIX = the prefix); without wineboot
// no restart is possible.
//
// The service is one process-wide object that a test replaces with a
// recording fake, so that nothing is ever restarted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/text_output.h"

namespace wux {

// Flags of ExitWindowsEx.
constexpr uint32_t kEwxLogoff = 0;
constexpr uint32_t kEwxShutdown = 1;
constexpr uint32_t kEwxReboot = 2;
constexpr uint32_t kEwxForce = 4;
constexpr uint32_t kEwxPowerOff = 8;

struct RestartOutcome {
  bool Restarted = false;
  std::string Message;  // for the user when nothing was restarted
};

class RestartService {
public:
  virtual ~RestartService() = default;
  virtual RestartOutcome Restart(uint32_t flags) = 0;
};

// Whether a real restart of the Wine session may take place (default: no).
void SetRestartAllowed(bool allowed);
bool RestartAllowed();

RestartService& CurrentRestartService();
// The host's own service: the Wine session's restart on Linux, ExitWindowsEx
// on Windows.
std::unique_ptr<RestartService> MakeSystemRestartService();
// Replaces the service (nullptr restores the default) and hands back the old one.
std::unique_ptr<RestartService> ExchangeRestartService(std::unique_ptr<RestartService> service);
void SetRestartService(std::unique_ptr<RestartService> service);

// (Linux) The wineboot command for the flags, or nothing when wineboot is not in
// `searchPath`.
std::optional<ProcessCommand> PlanWineRestart(uint32_t flags, const std::string& prefix, const std::string& searchPath);

// (Linux) The default service. Writes one line per request to `log`.
class WineRestartService : public RestartService {
public:
  explicit WineRestartService(TextOutput& log);
  WineRestartService();  // logs to standard error
  RestartOutcome Restart(uint32_t flags) override;

private:
  TextOutput& log_;
};

// (Windows) The default service: ExitWindowsEx with the shutdown privilege
// enabled, only when restarts are allowed. Writes one line per request to
// `log`.
class ExitWindowsRestartService : public RestartService {
public:
  explicit ExitWindowsRestartService(TextOutput& log);
  ExitWindowsRestartService();  // logs to standard error
  RestartOutcome Restart(uint32_t flags) override;

private:
  TextOutput& log_;
};

// Records the flags of every request and restarts nothing (tests).
class RecordingRestartService : public RestartService {
public:
  explicit RecordingRestartService(std::shared_ptr<std::vector<uint32_t>> log, bool restarted = true)
      : log_(std::move(log)), restarted_(restarted) {}
  RestartOutcome Restart(uint32_t flags) override {
    log_->push_back(flags);
    return {restarted_, restarted_ ? "" : "Windows was not restarted."};
  }

private:
  std::shared_ptr<std::vector<uint32_t>> log_;
  bool restarted_;
};

}  // namespace wux
