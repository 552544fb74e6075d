#include "install/win_reboot.h"

namespace wux {

bool TWinReboot::Reboot(uint32_t Flags) {
  const RestartOutcome outcome = CurrentRestartService().Restart(Flags);
  if (!outcome.Restarted && ui_ && !outcome.Message.empty()) ui_->ShowMessage(outcome.Message);
  return outcome.Restarted;
}

}  // namespace wux
