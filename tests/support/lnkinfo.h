#pragma once
// Reads .lnk files back with Debian's lnkinfo (liblnk-utils).

#include <optional>
#include <string>

namespace wux::test {

#ifndef _WIN32
// lnkinfo's report on a shortcut file; nothing when lnkinfo cannot be
// started or fails.
std::optional<std::string> LnkInfoReport(const std::string& lnkHostPath);
#endif

// The value of one "Name : value" line of lnkinfo's report, if present.
std::optional<std::string> LnkField(const std::string& report, const std::string& name);

}  // namespace wux::test
