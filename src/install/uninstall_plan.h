#pragma once
// Removing an installed package again, from the uninstall.cfg its install
// run wrote. The plan is worked out first, without touching anything, and
// removes only what the install put in its own places:
//
//   - "UNINS" key I\*.* (I the folder that holds the log): the files the
//     copy of install.cfg beside the log sends to "<INSTALLDIR>", plus
//     install.exe, install.cfg and uninstall.cfg; every other file there is
//     kept and listed. Nothing when I is the Windows folder, its System
//     folder, a shell folder or a drive root;
//   - a file key: that file, when it lies in a "<SUB"/"<ALT" folder that
//     install.cfg makes inside I (without an install.cfg, anywhere below I);
//   - a key F\N.* in the Desktop or the Start Menu: the shortcut files
//     N.lnk, N.pif and N.url with the menu entries and icons written for
//     them, when install.cfg makes a shortcut N and F is a place it puts
//     shortcuts (the Desktop, the Start Menu, the program folder of the
//     log's "Name" in either); without an install.cfg, only in the program
//     folder;
//   - "Folders" keys inside a shell folder, I and its "<SUB"/"<ALT" folders:
//     removed when empty, deepest first; a drive root, the Windows folder,
//     its System folder and the shell folders themselves never are;
//   - the menu's "Uninstall" entry, when it runs the uninstall of I.
//
// Every folder between a place (I, a shell folder) and what is removed is
// gone through without following a link, when the plan is made and again
// when it is carried out; a key reached through a link is refused. Paths are
// compared as the file system takes them (SystemPathForm).
//
// Any other key (not a full path, a drive the prefix lacks, "." or "..",
// a device name, a wildcard of another form, a place outside the above,
// more keys than a log can hold) is refused with the reason, one by one.
// Values written into the package's INI file stay: the log does not name them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/exceptions.h"

namespace wux {

// The log cannot be read at all (missing, not a file, too large).
WUX_DECLARE_EXCEPTION(EUninstallLog, Exception);

struct KeptPath {
  std::string Path;  // Windows path
  std::string Reason;
};

struct RefusedKey {
  std::string Section;
  std::string Key;
  std::string Reason;
};

struct UninstallPlan {
  std::string LogFile;                 // Windows path of uninstall.cfg
  std::string InstallFolder;           // the folder that holds it
  std::string ProgramFolder;           // "Name" of the log: the Start Menu group
  std::vector<std::string> Files;      // Windows paths to delete, the log itself last
  std::vector<std::string> MenuFiles;  // host paths of menu entries and icons to delete
  std::vector<std::string> Folders;    // Windows paths removed when empty, deepest first
  std::vector<KeptPath> Kept;          // files that stay, with the reason
  std::vector<std::string> Missing;    // files the log names that are already gone
  std::vector<RefusedKey> Refused;     // log entries that are not acted upon
  std::vector<std::string> Warnings;   // what a person should know before going ahead
  // The folders removals start from (the install folder, the shell folders):
  // below them every folder is gone through without following a link.
  std::vector<std::string> Places;

  size_t Steps() const { return Files.size() + MenuFiles.size() + Folders.size(); }
};

// Most keys a section of a log is read for; further keys are refused.
inline constexpr size_t kMaxUninstallKeys = 10000;
// Largest log that is read.
inline constexpr size_t kMaxUninstallLogBytes = 4 << 20;

// The uninstall.cfg named by `path` (the file, or the folder that holds
// it), as a Windows path. Raises EUninstallLog when there is none.
std::string FindUninstallLog(const std::string& path);

// Works out what an uninstall removes. Raises EUninstallLog when the log
// cannot be read; touches nothing.
UninstallPlan PlanUninstall(const std::string& logFile);

// The plan as lines of text for a person: what goes, what stays and why.
std::vector<std::string> DescribePlan(const UninstallPlan& plan);

// One step of carrying out a plan.
struct UninstallStep {
  enum class Outcome { Removed, Failed, Kept };
  std::string Path;
  Outcome Result = Outcome::Removed;
  std::string Reason;  // why it failed or stayed
};
using UninstallProgress = std::function<void(const UninstallStep& step, size_t done, size_t total)>;

// Carries out the plan: files, then menu files, then the folders that are
// empty by then. Reports every step. True when everything planned was
// removed (a folder that is not empty stays without counting as a failure).
bool ExecuteUninstall(const UninstallPlan& plan, const UninstallProgress& progress);

// The text of one step for a person ("removed C:\...", "kept ...: reason").
std::string DescribeStep(const UninstallStep& step);

// The uninstall logs found under a folder (normally C:\), at most `depth`
// folders deep.
std::vector<std::string> FindUninstallLogs(const std::string& root, int depth = 8);

}  // namespace wux
