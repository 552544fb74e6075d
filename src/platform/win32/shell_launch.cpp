/*
 * Serves a shell open request in two ways. PlanShellOpen checks the target and builds the command
 * it stands for without running anything. SystemShellLauncher::Open passes the target, arguments,
 * folder and show command straight to ShellExecuteW.
 */
#include "platform/shell_launch.h"

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/win32/wide.h"

#include <shellapi.h>

// On Windows the shell itself opens files: ShellExecuteW starts programs and
// opens other files with the program associated with them.

namespace wux {

ShellLaunchPlan PlanShellOpen(const ShellRequest& request, const std::string&) {
  ShellLaunchPlan plan;
  const auto target = win32::WidePath(request.Target);
  if (request.Target.empty() || !target) {
    // An empty target is reported as file not found, and a target on an unmapped drive as path not
    // found.
    plan.result = request.Target.empty() ? kErrorFileNotFound : kErrorPathNotFound;
    plan.reason = request.Target.empty() ? "no file was named" : "its drive is not mapped to a host folder";
    return plan;
  }
  if (!fs::FileExists(request.Target) && !fs::DirectoryExists(request.Target)) {
    plan.result = kErrorFileNotFound;
    plan.reason = "the file does not exist";
    return plan;
  }
  plan.command.argv = {win32::WideToUtf8(*target)};
  // The arguments are split from one ANSI string and each is converted to UTF-8. A work folder
  // that does not exist is left out, so the process then starts in the current folder.
  for (auto& arg : SplitArguments(request.Arguments)) plan.command.argv.push_back(AnsiToUtf8(arg));
  if (!request.WorkFolder.empty() && fs::DirectoryExists(request.WorkFolder))
    plan.command.workingDirectory = fs::HostPath(request.WorkFolder);
  return plan;
}

ShellOpenResult SystemShellLauncher::Open(const ShellRequest& request) {
  const auto target = win32::WidePath(request.Target);
  if (request.Target.empty() || !target) {
    const int32_t code = request.Target.empty() ? kErrorFileNotFound : kErrorPathNotFound;
    return {code, ShellErrorText(code)};
  }
  const std::wstring arguments = win32::AnsiToWide(request.Arguments);
  const auto folder = request.WorkFolder.empty() ? std::nullopt : win32::WidePath(request.WorkFolder);
  const auto result = reinterpret_cast<intptr_t>(
      ::ShellExecuteW(nullptr, L"open", target->c_str(), arguments.empty() ? nullptr : arguments.c_str(),
                      folder ? folder->c_str() : nullptr, request.ShowCommand));
  // ShellExecuteW returns a value above 32 on success and an error code of 32 or less on failure.
  // The code is returned either way, with its text only on failure.
  if (result <= 32) return {static_cast<int32_t>(result), Utf8ToAnsi(win32::ErrorText(static_cast<DWORD>(result)))};
  return {static_cast<int32_t>(result), {}};
}

}  // namespace wux
