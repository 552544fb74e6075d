/*
 * Builds the --version text from the build's version macros, adding the commit only when one was
 * recorded.
 */
#include "app/common/version.h"

#include "version_info.h"

namespace wux::app {

std::string VersionText() {
  const std::string commit = WUX_COMMIT;
  return commit.empty() ? std::string(WUX_VERSION) : std::string(WUX_VERSION) + " (commit " + commit + ")";
}

}  // namespace wux::app
