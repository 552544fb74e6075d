/*
 * Keeps the restart permission and the process-wide restart service as function-local statics,
 * each made on first use. The slot starts with the host's system service, and
 * ExchangeRestartService swaps in a replacement and returns the previous one.
 */
#include "platform/restart.h"

// The process-wide restart service and the permission to restart.

namespace wux {
namespace {

bool& Allowed() {
  static bool allowed = false;
  return allowed;
}

std::unique_ptr<RestartService>& Slot() {
  static std::unique_ptr<RestartService> service = MakeSystemRestartService();
  return service;
}

}  // namespace

void SetRestartAllowed(bool allowed) { Allowed() = allowed; }
bool RestartAllowed() { return Allowed(); }

RestartService& CurrentRestartService() { return *Slot(); }

std::unique_ptr<RestartService> ExchangeRestartService(std::unique_ptr<RestartService> service) {
  // A null replacement puts a fresh system service in place, so the slot never holds null and
  // CurrentRestartService can always dereference it.
  if (!service) service = MakeSystemRestartService();
  Slot().swap(service);
  return service;
}

void SetRestartService(std::unique_ptr<RestartService> service) { ExchangeRestartService(std::move(service)); }

}  // namespace wux
