#include "app/common/host_options.h"

namespace wux::app {

void AddHostOptions(CLI::App& app, HostOptions& options) {
  app.add_option("--prefix", options.prefix,
                 "Folder that holds drive_c (default: $WUX_PREFIX, else $XDG_DATA_HOME/wux or ~/.local/share/wux)");
  app.add_option("--drive", options.drives, "Map a further drive, e.g. --drive D=/media/cdrom (repeatable)");
  app.add_option("--codepage", options.codePage,
                 "Code page of the 8-bit names in sets and configuration files (default: $WUX_CODEPAGE, else 1252)");
}

}  // namespace wux::app
