/*
 * Runs lnkinfo on a shortcut, on POSIX hosts, and picks values out of its text report.
 */
#include "support/lnkinfo.h"

#ifndef _WIN32
#include "support/program_runner.h"
#endif

namespace wux::test {

#ifndef _WIN32
std::optional<std::string> LnkInfoReport(const std::string& lnkHostPath) {
  const ProgramResult r = RunProgram({"lnkinfo", lnkHostPath});
  if (r.exitCode != 0) return std::nullopt;
  return r.output;
}
#endif

std::optional<std::string> LnkField(const std::string& report, const std::string& name) {
  size_t at = 0;
  while ((at = report.find(name, at)) != std::string::npos) {
    // No newline before the hit: rfind gives npos, and adding one wraps to 0, the report's start.
    const size_t lineStart = report.rfind('\n', at) + 1;
    const size_t lineEnd = report.find('\n', at);
    const std::string line = report.substr(lineStart, lineEnd - lineStart);
    const size_t colon = line.find(": ");
    // Only a hit preceded on its line by tabs alone counts; the value follows the line's first ":
    // ".
    if (line.find_first_not_of('\t') == at - lineStart && colon != std::string::npos) return line.substr(colon + 2);
    at += name.size();
  }
  return std::nullopt;
}

}  // namespace wux::test
