#include "app/common/host_options.h"

#include <algorithm>
#include <iostream>

#include <cctype>

#include "app/common/exit_code.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"

namespace wux::app {

void AddHostOptions(CLI::App& app, HostOptions& options) {
  app.add_option("--prefix", options.prefix,
                 "Folder that holds drive_c (default: $WUX_PREFIX, else $XDG_DATA_HOME/wux or ~/.local/share/wux)");
  app.add_option("--drive", options.drives, "Map a further drive, e.g. --drive D=/media/cdrom (repeatable)");
  app.add_option("--codepage", options.codePage,
                 "Code page of the 8-bit names in sets and configuration files (default: $WUX_CODEPAGE, else 1252)");
}

std::string WindowsPathArgument(const std::string& arg) {
  if (arg.size() >= 2 && std::isalpha(static_cast<unsigned char>(arg[0])) && arg[1] == ':') return Utf8ToAnsi(arg);
  return fs::WindowsPathOf(arg);
}

int RunGuarded(const char* tool, const std::function<int()>& body) {
  try {
    return body();
  } catch (const Exception& e) {
    std::cerr << tool << ": " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << tool << ": " << e.what() << "\n";
  }
  return kExitFailed;
}

int ParseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> args = Utf8Arguments(argc, argv);
    std::reverse(args.begin(), args.end());
    app.parse(args);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitUsage;
  }
  return -1;
}

}  // namespace wux::app
