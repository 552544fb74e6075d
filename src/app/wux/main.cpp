// wux: inspect, test, extract and build WUX install sets.

#include <CLI/CLI.hpp>

#include "app/common/cli11_support.h"
#include "app/common/command_line.h"
#include "app/common/host_options.h"
#include "app/common/version.h"
#include "app/wux/command.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  using namespace wux::app;
  // Codec streams and listings are the same bytes on every system.
  wux::UseBinaryStandardStreams();
  // Names shown in a Windows console come out as written.
  wux::UseUnicodeConsoleOutput();
  CLI::App app{"wux - inspect, test, extract and build WUX install sets, and remove installs"};
  app.name("wux");
  app.fallthrough();
  app.require_subcommand(1, 1);
  ToolContext context;
  AddHostOptions(app, context.host);
  app.add_flag("-q,--quiet", context.quiet, "Print no progress, only errors");

  RegisterConfigCommand(app, context);
  RegisterCodecCommand(app, context);
  RegisterListCommand(app, context);
  RegisterTestCommand(app, context);
  RegisterExtractCommand(app, context);
  RegisterPackCommand(app, context);
  RegisterUninstallCommand(app, context);
  app.set_help_all_flag("--help-all", "Print the help of every command and exit");
  AddProgramInfoOptions(app);

  if (const int code = ParseCommandLine(app, argc, argv); code >= 0) return code;
  for (auto& command : context.commands)
    if (command.first->parsed())
      return RunGuarded("wux", [&] {
        // The tool works on existing prefixes and host paths: it makes no prefix.
        wux::ConfigureHost(context.host);
        return command.second();
      });
  return kExitUsage;
}
