#pragma once
// A home folder of the test's own: while an object lives, HOME,
// XDG_DATA_HOME and XDG_CONFIG_HOME name a scratch folder, so that menu
// entries, icons and anything else kept under a home go there and the
// real home of whoever runs the tests is never read or changed.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/temp_folder.h"

namespace wux::test {

class ScopedHome {
public:
  ScopedHome();
  ~ScopedHome();
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;
  const std::string& Path() const { return folder_.HostPath(); }

private:
  TempFolder folder_{"wux-home"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace wux::test
