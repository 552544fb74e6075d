#include "app/common/command_line.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "app/common/exit_code.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"

namespace wux::app {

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
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // the completion script is out
  } catch (const CLI::ParseError& e) {
    // Named by the program, as its other usage errors are.
    std::cerr << app.get_name() << ": " << e.what() << "\nRun with --help for more information.\n";
    return kExitUsage;
  }
  return -1;
}

}  // namespace wux::app
