#pragma once
// Temporary stand-ins for the installation engine's shortcut and restart
// components, until the install library is merged.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/ui_port.h"

namespace wux {

constexpr uint32_t kEwxReboot = 2;

class TShortcuts {
public:
  TShortcuts() {
    for (const SearchRec& r : fs::FindFiles(WindowsFolder() + "\\Start Menu\\Programs\\*.*", faAnyFile))
      if (!r.name.empty() && r.name[0] != '.') FolderList.push_back(r.name);
  }
  std::string Folder;
  bool FolderDesktop = false;
  bool FolderStartMenu = false;
  std::vector<std::string> FolderList;
};

class TWinReboot {
public:
  TWinReboot() = default;
  explicit TWinReboot(UiPort& ui) : ui_(&ui) {}
  bool Reboot(uint32_t) {
    if (ui_) ui_->ShowMessage("Windows was not restarted.");
    return false;
  }

private:
  UiPort* ui_ = nullptr;
};

}  // namespace wux
