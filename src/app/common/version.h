#pragma once
// What both programs answer to --version.

#include <string>

namespace wux::app {

// "0.2.0", followed by " (commit 1a2b3c4d5e6f)" when the build came from a
// git checkout.
std::string VersionText();

}  // namespace wux::app
