// A host without a freedesktop menu: no entries are written or found.

#include "platform/desktop_menu.h"

namespace wux {

void SetIconConverter(std::unique_ptr<IconConverter>) {}
std::vector<std::string> WriteMenuEntry(const MenuEntry&) { return {}; }
std::vector<std::string> MenuFilesOf(const std::string&) { return {}; }
std::vector<std::string> MenuFilesOfCommand(const MenuEntry&) { return {}; }
bool RemoveMenuFile(const std::string&) { return false; }

}  // namespace wux
