#pragma once
// The host behind the Windows paths: which host folder each drive letter
// stands for, where the Windows folder is, and the current folder.
//
// C: is <prefix>/drive_c and Z: is the host root. The prefix comes from
// --prefix, then WUX_PREFIX, then $XDG_DATA_HOME/wux (or
// ~/.local/share/wux). A Wine prefix works as one: its dosdevices links add
// the drives it knows. Further drives come from WUX_DRIVES ("D=/mnt/cd;E=...")
// or from --drive options.
//
// A prefix that this program makes is laid out the way Wine lays out a new
// prefix of its own (drive_c/windows, drive_c/windows/temp, the user's
// Desktop and Start Menu under drive_c/users), so that it stays one tree
// when Wine runs in it later: folders are matched without regard to case,
// and Wine would otherwise add its own spelling beside ours.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wux {

struct HostOptions {
  std::string prefix;                     // empty: WUX_PREFIX, then the default
  std::vector<std::string> drives;        // "D=/host/folder" entries
  std::string codePage;                   // empty: WUX_CODEPAGE, then 1252
  std::optional<std::string> currentDir;  // Windows path; default: the host cwd
};

struct HostEnvironment {
  std::string prefix;                      // host path, no trailing slash
  std::map<char, std::string> drives;      // upper-case letter -> host folder
  std::string windowsDir = "C:\\WINDOWS";  // as GetWindowsDirectoryA gives it
  std::string currentDir;                  // Windows path of the current folder
  // The name of the user's profile folder in a prefix (C:\users\NAME), as
  // Wine names it: $USER, else the login name. Empty on Windows.
  std::string user;
  // Drives given to host folders whose names the code page cannot hold
  // (fs::WindowsPathOf); such a folder is made when its root is asked for.
  std::set<char> folderDrives;
};

// Sets up the process-wide host from options and the environment. Nothing
// is created on disk: a run that stops at a usage error leaves no trace.
void ConfigureHost(const HostOptions& options);
// Makes the host's prefix ready to install into: the prefix folder with its
// drive_c and, when drive C: has no Windows folder yet, the folders Wine
// makes in a new prefix, spelt as Wine spells them. Does nothing on Windows.
void PreparePrefix();
HostEnvironment& Host();

// The default prefix for the given environment values (XDG_DATA_HOME, HOME).
std::string DefaultPrefix();

// Replaces the host for the lifetime of the object (tests, tools).
class ScopedHost {
public:
  explicit ScopedHost(HostEnvironment env);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

private:
  HostEnvironment saved_;
};

// A host with C: at <prefix>/drive_c, Z: at the host root and the current
// folder at C:\ ; the prefix folder is created.
HostEnvironment MakeHostEnvironment(const std::string& prefix);

}  // namespace wux
