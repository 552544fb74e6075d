#include "platform/ui_port.h"

#include <iostream>

namespace wux {

void UiPort::Warn(const std::string& text) { std::cerr << "wux-setup: warning: " << text << "\n" << std::flush; }

}  // namespace wux
