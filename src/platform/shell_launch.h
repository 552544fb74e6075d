#pragma once
// Opening a file as the shell would on a double click. Programs (.exe, .com,
// .bat) start through Wine when `wine` is on the PATH; any other file opens
// through `xdg-open`. The program is started with an argument vector, never
// a shell command line, in the host folder of the working folder, and is not
// waited for. Paths of any length are passed whole.
//
// The launcher is one process-wide object that a test replaces with a
// recording fake, so that no real program is started.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"

namespace wux {

// Show commands of ShellExecute (SW_HIDE, SW_SHOWNORMAL, SW_SHOW).
constexpr int32_t kSwHide = 0;
constexpr int32_t kSwShowNormal = 1;
constexpr int32_t kSwShow = 5;

// Results of ShellExecute: above 32 is success, the rest name the failure
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, SE_ERR_ACCESSDENIED, SE_ERR_NOASSOC).
constexpr int32_t kShellOpenSucceeded = 42;
constexpr int32_t kErrorFileNotFound = 2;
constexpr int32_t kErrorPathNotFound = 3;
constexpr int32_t kSeErrAccessDenied = 5;
constexpr int32_t kSeErrNoAssoc = 31;

struct ShellRequest {
  std::string Target;      // Windows path of the file or program
  std::string Arguments;   // parameters of a program
  std::string WorkFolder;  // Windows path; empty: the current folder
  int32_t ShowCommand = kSwShowNormal;
};

// What came of a request: the ShellExecute-style value (above 32 on
// success) and, when nothing was started, why, in words.
struct ShellOpenResult {
  int32_t code = kShellOpenSucceeded;
  std::string reason;
  bool Succeeded() const { return code > 32; }
};

// The general meaning of a ShellExecute failure value ("the file was not
// found").
std::string ShellErrorText(int32_t code);

class ShellLauncher {
public:
  virtual ~ShellLauncher() = default;
  virtual ShellOpenResult Open(const ShellRequest& request) = 0;
};

// Opens target with arguments in workFolder through the current launcher;
// returns the ShellExecute-style value.
int32_t ShellOpenFile(const std::string& target, const std::string& arguments, const std::string& workFolder,
                      int32_t showCommand);
// The same with the reason of a failure.
ShellOpenResult ShellOpen(const ShellRequest& request);

// The current launcher, and replacing it (nullptr restores the system one).
ShellLauncher& CurrentShellLauncher();
void SetShellLauncher(std::unique_ptr<ShellLauncher> launcher);
// Replaces the launcher and hands back the one that was current.
std::unique_ptr<ShellLauncher> ExchangeShellLauncher(std::unique_ptr<ShellLauncher> launcher);

// What the system launcher would run for a request: the command, or the
// ShellExecute error and the reason when nothing can be started.
struct ShellLaunchPlan {
  int32_t result = kShellOpenSucceeded;  // <= 32: nothing to run
  std::string reason;                    // why, when nothing runs
  ProcessCommand command;
};
// `searchPath` is where wine and xdg-open are looked for (PATH's format).
ShellLaunchPlan PlanShellOpen(const ShellRequest& request, const std::string& searchPath);

// Splits parameters at blanks; double quotes group blanks into one argument
// and are dropped.
std::vector<std::string> SplitArguments(const std::string& arguments);

// Starts what PlanShellOpen gives.
class SystemShellLauncher : public ShellLauncher {
public:
  ShellOpenResult Open(const ShellRequest& request) override;
};

// Records every request and starts nothing (tests).
class RecordingShellLauncher : public ShellLauncher {
public:
  explicit RecordingShellLauncher(std::shared_ptr<std::vector<ShellRequest>> log, int32_t result = kShellOpenSucceeded)
      : log_(std::move(log)), result_(result) {}
  ShellOpenResult Open(const ShellRequest& request) override {
    log_->push_back(request);
    return {result_, result_ > 32 ? std::string() : ShellErrorText(result_)};
  }

private:
  std::shared_ptr<std::vector<ShellRequest>> log_;
  int32_t result_;
};

// Puts a recording launcher in place for the lifetime of the object and
// restores the previous launcher afterwards.
class ScopedRecordingLauncher {
public:
  explicit ScopedRecordingLauncher(int32_t result = kShellOpenSucceeded);
  ~ScopedRecordingLauncher();
  ScopedRecordingLauncher(const ScopedRecordingLauncher&) = delete;
  ScopedRecordingLauncher& operator=(const ScopedRecordingLauncher&) = delete;
  const std::vector<ShellRequest>& Requests() const { return *requests_; }

private:
  std::shared_ptr<std::vector<ShellRequest>> requests_;
  std::unique_ptr<ShellLauncher> saved_;
};

}  // namespace wux
