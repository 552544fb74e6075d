#include "app/common/version.h"

#include <iostream>

#include "app/common/shell_completion.h"
#include "version_info.h"

namespace wux::app {

std::string VersionText() {
  const std::string commit = WUX_COMMIT;
  return commit.empty() ? std::string(WUX_VERSION) : std::string(WUX_VERSION) + " (commit " + commit + ")";
}

void AddProgramInfoOptions(CLI::App& app) {
  app.set_version_flag(
      "--version", [&app] { return app.get_name() + " " + VersionText(); }, "Print the version and exit");
  // The build writes the installed completion files with this; it prints
  // the command line as it is once every option has been added.
  app.add_option_function<std::string>(
         "--completion-script",
         [&app](const std::string& shell) {
           std::cout << CompletionScript(DescribeCommandLine(app), shell);
           throw CLI::Success();
         },
         "Print the completion of this command line for SHELL")
      ->check(CLI::IsMember(CompletionShells()))
      ->group("");
}

}  // namespace wux::app
