#pragma once
// What the Qt library offers wux-setup beside the setup's own window,
// declared without Qt's headers: the uninstall window and the icon
// conversion for menu entries.

#include <memory>

#include "forms/uninstall_session.h"
#include "platform/desktop_menu.h"

namespace wux {

// The uninstall session in a window (a QApplication is made if there is none).
std::unique_ptr<UninstallView> MakeQtUninstallView(int& argc, char** argv);

// Icon files (.ico and whatever else Qt's image plug-ins read) to PNG.
std::unique_ptr<IconConverter> MakeQtIconConverter();

}  // namespace wux
