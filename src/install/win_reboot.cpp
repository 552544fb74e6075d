/*
 * Hands each restart request to the current restart service and shows its message through the UI
 * when nothing was restarted.
 */
#include "install/win_reboot.h"

namespace wux {

bool TWinReboot::Reboot(uint32_t flags) {
  const RestartOutcome outcome = CurrentRestartService().Restart(flags);
  if (!outcome.Restarted && ui_ && !outcome.Message.empty()) ui_->ShowMessage(outcome.Message);
  return outcome.Restarted;
}

}  // namespace wux
