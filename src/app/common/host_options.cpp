/*
 * Registers the host options on the setup program's OptionParser, adding --prefix and --drive only
 * where HostOptionHelp::kDrives is true.
 */
#include "app/common/host_options.h"

namespace wux::app {

void AddHostOptions(OptionParser& parser, HostOptions& options) {
  if (HostOptionHelp::kDrives) {
    parser.Value("--prefix", options.prefix, HostOptionHelp::kPrefix, "DIR");
    parser.Values("--drive", options.drives, HostOptionHelp::kDrive, "L=DIR");
  }
  parser.Value("--codepage", options.codePage, HostOptionHelp::kCodePage, "CP");
}

}  // namespace wux::app
