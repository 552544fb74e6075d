#pragma once
// Options every command takes to describe the host: the prefix and extra
// drives (Linux only) and the code page of the system's 8-bit names.

#include <CLI/CLI.hpp>

#include "platform/host.h"

namespace wux::app {

void AddHostOptions(CLI::App& app, HostOptions& options);

}  // namespace wux::app
