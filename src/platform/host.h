#pragma once
// The host behind the Windows paths: which host folder each drive letter
// stands for, where the Windows folder is, and the current folder.
//
// C: is <prefix>/drive_c and Z: is the host root. The prefix comes from
// --prefix, then WUX_PREFIX, then $XDG_DATA_HOME/wux (or
// ~/.local/share/wux). A Wine prefix works as one: its dosdevices links add
// the drives it knows. Further drives come from WUX_DRIVES ("D=/mnt/cd;E=...")
// or from --drive options.

#include <map>
#include <optional>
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
  bool windowsDirReady = false;            // its standard sub-folders exist
};

// Sets up the process-wide host from options and the environment.
void ConfigureHost(const HostOptions& options);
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
