#include "app/common/host_options.h"

namespace wux::app {

void AddHostOptions(CLI::App& app, HostOptions& options) {
#ifndef _WIN32
  // Windows installs onto its real drives: neither option applies there.
  app.add_option("--prefix", options.prefix,
                 "Folder that holds drive_c (default: $WUX_PREFIX, else $XDG_DATA_HOME/wux or ~/.local/share/wux)")
      ->type_name("DIR");
  app.add_option("--drive", options.drives, "Map a further drive, e.g. --drive D=/media/cdrom (repeatable)")
      ->type_name("L=DIR");
#endif
  app.add_option("--codepage", options.codePage,
                 "Code page of the 8-bit names in sets and configuration files (default: $WUX_CODEPAGE, else 1252)")
      ->type_name("CP");
}

}  // namespace wux::app
