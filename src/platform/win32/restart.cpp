/*
 * Restarts Windows through ExitWindowsEx when restarts are allowed, logs each request, and returns
 * whether the restart was asked for along with a message for the user. The shutdown privilege is
 * enabled on the process token first. On a refusal or a failure, the message names the cause and
 * asks the user to restart by hand.
 */
#include "platform/restart.h"

#include "platform/win32/wide.h"

namespace wux {
namespace {

const char kRestartYourself[] = " Please restart it yourself to complete the installation.";

// ExitWindowsEx needs the shutdown privilege in the process's token.
bool EnableShutdownPrivilege(DWORD& error) {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) {
    error = ::GetLastError();
    return false;
  }
  win32::Handle token(raw);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) ||
      !::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr)) {
    error = ::GetLastError();
    return false;
  }
  error = ::GetLastError();  // ERROR_NOT_ALL_ASSIGNED when the privilege is not held
  return error == ERROR_SUCCESS;
}

}  // namespace

// The default instance writes its log to standard error.
std::unique_ptr<RestartService> MakeSystemRestartService() { return std::make_unique<ExitWindowsRestartService>(); }

ExitWindowsRestartService::ExitWindowsRestartService(TextOutput& log) : log_(log) {}
ExitWindowsRestartService::ExitWindowsRestartService() : log_(StandardError()) {}

RestartOutcome ExitWindowsRestartService::Restart(uint32_t flags) {
  const std::string request = "wux: restart of Windows requested (flags " + std::to_string(flags) + ")";
  if (!RestartAllowed()) {
    log_ << request << "; not restarting: restarts are not allowed (--allow-restart)\n";
    return {false, std::string("Windows was not restarted: restarting is turned off for this setup "
                               "(start it with --allow-restart to restart Windows).") +
                       kRestartYourself};
  }
  log_ << request << "; calling ExitWindowsEx\n";
  DWORD error = ERROR_SUCCESS;
  // Success only means Windows accepted the request, because ExitWindowsEx returns before the
  // shutdown. The reason codes mark it as a planned shutdown for an application's installation.
  if (EnableShutdownPrivilege(error) &&
      ::ExitWindowsEx(flags,
                      SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION | SHTDN_REASON_FLAG_PLANNED))
    return {true, ""};
  // A failed privilege step has already set the error; otherwise the error comes from
  // ExitWindowsEx.
  if (error == ERROR_SUCCESS) error = ::GetLastError();
  const std::string why = win32::ErrorText(error);
  log_ << "wux: restart failed: " << why << "\n";
  return {false, "Windows was not restarted: " + why + "." + kRestartYourself};
}

}  // namespace wux
