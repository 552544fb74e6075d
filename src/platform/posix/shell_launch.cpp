/*
 * Opens a Windows path on the host as a shell open would. PlanShellOpen checks that the target
 * names an existing file or folder on a mapped drive. It then builds a "wine start /unix" command
 * for .exe, .com and .bat, or an xdg-open command for anything else. Results of 32 or less are
 * errors. SystemShellLauncher::Open starts the plan and does not wait for it.
 */
#include "platform/shell_launch.h"

#include <cstring>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/host.h"

namespace wux {
namespace {

// Programs Windows starts itself rather than opening with an associated one.
bool IsProgram(const std::string& target) {
  const std::string name = ExtractFileName(target);
  // Only the part after the last dot of the file name counts, upper-cased, so "setup.Exe" is a
  // program and "notes.tar.gz" is not.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = UpperCase(name.substr(dot));
  return ext == ".EXE" || ext == ".COM" || ext == ".BAT";
}

// A failed plan carries only its code and reason, with no command.
ShellLaunchPlan Fail(int32_t result, std::string reason) {
  ShellLaunchPlan plan;
  plan.result = result;
  plan.reason = std::move(reason);
  return plan;
}

}  // namespace

ShellLaunchPlan PlanShellOpen(const ShellRequest& request, const std::string& searchPath) {
  if (request.Target.empty()) return Fail(kErrorFileNotFound, "no file was named");
  const auto host = fs::TryHostPath(request.Target);
  if (!host) return Fail(kErrorPathNotFound, "its drive is not mapped to a host folder");
  // Either a file or a folder may be opened.
  if (!fs::FileExists(request.Target) && !fs::DirectoryExists(request.Target))
    return Fail(kErrorFileNotFound, "the file does not exist");

  ShellLaunchPlan plan;
  if (IsProgram(request.Target)) {
    const auto wine = FindProgram("wine", searchPath);
    if (!wine) return Fail(kSeErrNoAssoc, "wine is not installed (not found on the PATH)");
    // "start /unix" takes the host path and starts .exe, .com and .bat alike.
    plan.command.argv = {*wine, "start", "/unix", *host};
    // Each argument is split out and converted from the ANSI code page to UTF-8.
    for (auto& arg : SplitArguments(request.Arguments)) plan.command.argv.push_back(AnsiToUtf8(arg));
    plan.command.environment.emplace_back("WINEPREFIX", Host().prefix);
  } else {
    const auto opener = FindProgram("xdg-open", searchPath);
    if (!opener) return Fail(kSeErrNoAssoc, "xdg-open is not installed (not found on the PATH)");
    plan.command.argv = {*opener, *host};
  }
  // The work folder is used only when it exists; otherwise the child keeps this process's folder.
  if (!request.WorkFolder.empty() && fs::DirectoryExists(request.WorkFolder))
    plan.command.workingDirectory = fs::HostPath(request.WorkFolder);
  return plan;
}

ShellOpenResult SystemShellLauncher::Open(const ShellRequest& request) {
  const ShellLaunchPlan plan = PlanShellOpen(request, ProgramSearchPath());
  // Plan errors are returned without starting anything.
  if (plan.result <= 32) return {plan.result, plan.reason};
  int error = 0;
  const auto pid = SpawnProcess(plan.command, error);
  // Every start failure is reported as access denied, together with the errno text.
  if (!pid) return {kSeErrAccessDenied, "cannot start " + plan.command.argv.front() + ": " + std::strerror(error)};
  DetachProcess(*pid);
  return {};
}

}  // namespace wux
