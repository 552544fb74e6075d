#pragma once
// Options every program takes to describe the host: the prefix and extra
// drives (Linux only) and the code page of the system's 8-bit names. Both
// parsers list them with the same words.

#include "app/common/option_parser.h"
#include "platform/host.h"

namespace CLI {
class App;
}

namespace wux::app {

struct HostOptionHelp {
  static constexpr char kPrefix[] =
      "Folder that holds drive_c (default: $WUX_PREFIX, else $XDG_DATA_HOME/wux or ~/.local/share/wux)";
  static constexpr char kDrive[] = "Map a further drive, e.g. --drive D=/media/cdrom (repeatable)";
  static constexpr char kCodePage[] =
      "Code page of the 8-bit names in sets and configuration files (default: $WUX_CODEPAGE, else 1252)";
  // Windows installs onto its real drives: --prefix and --drive apply only
  // elsewhere.
#ifdef _WIN32
  static constexpr bool kDrives = false;
#else
  static constexpr bool kDrives = true;
#endif
};

void AddHostOptions(OptionParser& parser, HostOptions& options);
// (cli11_support.cpp)
void AddHostOptions(CLI::App& app, HostOptions& options);

}  // namespace wux::app
