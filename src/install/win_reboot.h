#pragma once
// TWinReboot ends or restarts the Windows session on request: it asks the
// platform's restart service to do it. On Linux the service restarts the
// Wine session of the prefix only when restarts are allowed; otherwise it
// logs the request and the user is told that nothing was restarted.

#include <cstdint>

#include "platform/restart.h"
#include "platform/ui_port.h"

namespace wux {

class TWinReboot {
public:
  TWinReboot() = default;
  // Tells the user through ui when a request is not carried out.
  explicit TWinReboot(UiPort& ui) : ui_(&ui) {}

  // flags are those of ExitWindowsEx (kEwxReboot, ...). True when the
  // restart was carried out.
  bool Reboot(uint32_t flags);

private:
  UiPort* ui_ = nullptr;  // not owned
};

}  // namespace wux
