/*
 * Holds the process-wide launcher in a function-local static that starts as a SystemShellLauncher,
 * and sends ShellOpen and ShellOpenFile through whichever launcher is current.
 * ExchangeShellLauncher swaps in a replacement and returns the old one, which
 * ScopedRecordingLauncher keeps and hands back in its destructor.
 */
#include "platform/shell_launch.h"

// The process-wide launcher and the parts of a launch that do not depend on
// the host system.

namespace wux {
namespace {

std::unique_ptr<ShellLauncher>& Slot() {
  static std::unique_ptr<ShellLauncher> launcher = std::make_unique<SystemShellLauncher>();
  return launcher;
}

}  // namespace

// `any` marks that an argument has begun, so runs of blanks yield nothing while a pair of quotes
// yields an empty argument: `a "b c" ""` gives "a", "b c" and "".
std::vector<std::string> SplitArguments(const std::string& arguments) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false;
  bool any = false;
  for (char c : arguments) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(current);
  return out;
}

std::string ShellErrorText(int32_t code) {
  switch (code) {
    case kErrorFileNotFound: return "the file was not found";
    case kErrorPathNotFound: return "the path was not found";
    case kSeErrAccessDenied: return "access was denied";
    case kSeErrNoAssoc: return "no program is associated with it";
    // Values without a known meaning are reported by number, for example "error 8".
    default: return "error " + std::to_string(code);
  }
}

int32_t ShellOpenFile(const std::string& target, const std::string& arguments, const std::string& workFolder,
                      int32_t showCommand) {
  // The braces fill ShellRequest's fields in declaration order: Target, Arguments, WorkFolder,
  // ShowCommand.
  return ShellOpen({target, arguments, workFolder, showCommand}).code;
}

ShellOpenResult ShellOpen(const ShellRequest& request) { return CurrentShellLauncher().Open(request); }

ShellLauncher& CurrentShellLauncher() { return *Slot(); }

std::unique_ptr<ShellLauncher> ExchangeShellLauncher(std::unique_ptr<ShellLauncher> launcher) {
  if (!launcher) launcher = std::make_unique<SystemShellLauncher>();
  Slot().swap(launcher);
  return launcher;
}

void SetShellLauncher(std::unique_ptr<ShellLauncher> launcher) { ExchangeShellLauncher(std::move(launcher)); }

// requests_ is declared before saved_, so it is set up first and the recording launcher shares the
// very vector that Requests() reads.
ScopedRecordingLauncher::ScopedRecordingLauncher(int32_t result)
    : requests_(std::make_shared<std::vector<ShellRequest>>()),
      saved_(ExchangeShellLauncher(std::make_unique<RecordingShellLauncher>(requests_, result))) {}

ScopedRecordingLauncher::~ScopedRecordingLauncher() { ExchangeShellLauncher(std::move(saved_)); }

}  // namespace wux
