#pragma once
// The subcommands of the wux tool. Each lives in its own file and registers
// itself on the application with the function declared here.

#include <functional>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/common/exit_code.h"
#include "archive/ordered_work_pool.h"
#include "platform/host.h"

namespace wux::app {

struct ToolContext {
  HostOptions host;
  bool quiet = false;
  // Each registered subcommand and the body that runs it.
  std::vector<std::pair<CLI::App*, std::function<int()>>> commands;

  void Add(CLI::App* command, std::function<int()> body) { commands.emplace_back(command, std::move(body)); }
};

// The default of --jobs: the number of cores (1 when it cannot be told).
inline int DefaultJobs() { return CoreCount(); }

void RegisterConfigCommand(CLI::App& app, ToolContext& context);
void RegisterCodecCommand(CLI::App& app, ToolContext& context);
void RegisterListCommand(CLI::App& app, ToolContext& context);
void RegisterTestCommand(CLI::App& app, ToolContext& context);
void RegisterExtractCommand(CLI::App& app, ToolContext& context);
void RegisterPackCommand(CLI::App& app, ToolContext& context);
void RegisterUninstallCommand(CLI::App& app, ToolContext& context);

}  // namespace wux::app
