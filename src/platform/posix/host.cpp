/*
 * Keeps one process-wide description of the host for a Wine-style prefix: its folder, the host
 * folder behind each Windows drive letter, the user name and the current folder. ConfigureHost
 * picks the prefix from the option, then WUX_PREFIX, then a default under XDG_DATA_HOME or HOME.
 * It describes the prefix's drives, adds mappings from WUX_DRIVES and then from the options, and
 * only then replaces the shared description and sets its current folder. PreparePrefix creates the
 * prefix's folders on disk. ScopedHost swaps in another description for its lifetime.
 */
#include "platform/host.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/shell_folders.h"

namespace wux {
namespace {

// A function-local static, built on first use; Host, ConfigureHost, PreparePrefix and ScopedHost
// all read or replace this one object.
HostEnvironment& Current() {
  static HostEnvironment env;
  return env;
}

// Trailing slashes go but a lone "/" stays, so "/a/b//" becomes "/a/b" while "/" is kept.
std::string TrimSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  // When absolute fails the path is kept as given; otherwise it is normalised by text alone,
  // without resolving links, so "p/./x/../y" under "/home/u" becomes "/home/u/p/y".
  auto p = std::filesystem::absolute(path, ec);
  return TrimSlash(ec ? path : p.lexically_normal().string());
}

// Adds the drives a Wine prefix links in dosdevices ("d:" -> folder).
void AddWineDrives(HostEnvironment& env) {
  namespace sfs = std::filesystem;
  std::error_code ec;
  const sfs::path dosdevices = sfs::path(env.prefix) / "dosdevices";
  // With an error code the iteration yields nothing for a missing dosdevices folder instead of
  // throwing.
  for (const auto& entry : sfs::directory_iterator(dosdevices, ec)) {
    const std::string name = entry.path().filename().string();
    // Only a letter and a colon, such as "d:", names a drive; longer names such as "d::" are
    // skipped.
    if (name.size() != 2 || name[1] != ':' || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    std::error_code linkError;
    sfs::path target = sfs::read_symlink(entry.path(), linkError);
    if (linkError) continue;
    // A relative link target counts from the dosdevices folder, so "../drive_c" normalises to
    // "<prefix>/drive_c".
    if (target.is_relative()) target = dosdevices / target;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // The key is upper-cased, so "d:" and "D:" land on the same letter and the later entry wins.
    env.drives[letter] = TrimSlash(target.lexically_normal().string());
  }
}

void AddDrive(HostEnvironment& env, const std::string& mapping) {
  const auto eq = mapping.find('=');
  // Only "L=folder" with a non-empty folder passes: '=' must be the second character, so
  // "d=/mnt/data" maps 'D' to "/mnt/data", while "dd=/x" and "d=" throw.
  if (eq != 1 || !std::isalpha(static_cast<unsigned char>(mapping[0])) || mapping.size() < 3)
    throw Exception("Invalid drive mapping \"" + mapping + "\": expected LETTER=HOST_FOLDER");
  env.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(mapping[0])))] = Absolute(mapping.substr(2));
}

// A name that stays one folder inside C:\users.
bool PlainFolderName(const char* name) {
  const std::string s = name ? name : "";
  // A null name counts as empty; ".", ".." and names holding '/', '\\' or ':' are refused.
  return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\:") == std::string::npos;
}

// The name Wine gives the user's profile folder.
std::string UserName() {
  // USER comes first, then the password entry of the real user id, then the fixed "user".
  if (const char* user = std::getenv("USER"); PlainFolderName(user)) return user;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && PlainFolderName(entry->pw_name)) return entry->pw_name;
  return "user";
}

// Wine spells the Windows folder and its temp folder in small letters
// (C:\windows\temp).
std::string WineSpelling(std::string windowsPath) {
  // Every byte is lowered, so "C:\Windows\Temp" becomes "c:\windows\temp".
  for (char& c : windowsPath) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return windowsPath;
}

// The host of a prefix, without touching the disk.
HostEnvironment DescribeHost(const std::string& prefix) {
  // C is set before the dosdevices links are read, so a "c:" link replaces it; Z is set after
  // them, so it always maps the root.
  HostEnvironment env;
  env.prefix = Absolute(prefix);
  env.drives['C'] = env.prefix + "/drive_c";
  AddWineDrives(env);
  env.drives['Z'] = "/";
  env.currentDir = "C:\\";
  env.user = UserName();
  return env;
}

}  // namespace

HostEnvironment& Host() { return Current(); }

std::string DefaultPrefix() {
  // A non-empty XDG_DATA_HOME gives "<it>/wux"; otherwise "<HOME>/.local/share/wux", with "/tmp"
  // standing in for an unset or empty HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return TrimSlash(xdg) + "/wux";
  const char* home = std::getenv("HOME");
  return TrimSlash(home && *home ? home : "/tmp") + "/.local/share/wux";
}

HostEnvironment MakeHostEnvironment(const std::string& prefix) {
  std::error_code ec;
  // A failure to create the folder is ignored; the description is built either way.
  std::filesystem::create_directories(Absolute(prefix) + "/drive_c", ec);
  return DescribeHost(prefix);
}

void PreparePrefix() {
  const HostEnvironment& env = Current();
  std::error_code ec;
  std::filesystem::create_directories(env.drives.at('C'), ec);
  // An existing Windows folder marks the prefix as prepared, and nothing more is created.
  if (fs::DirectoryExists(env.windowsDir)) return;
  fs::ForceDirectories(WineSpelling(env.windowsDir + "\\Temp"));
  const ShellFolders profile = UserProfileShellFolders(env.user);
  for (const std::string* folder : {&profile.desktop, &profile.programs}) fs::ForceDirectories(*folder);
}

void ConfigureHost(const HostOptions& options) {
  SetCodePageFromOption(options.codePage);

  std::string prefix = options.prefix;
  // An empty option falls back to a non-empty WUX_PREFIX.
  if (prefix.empty())
    if (const char* env = std::getenv("WUX_PREFIX"); env && *env) prefix = env;
  if (prefix.empty()) prefix = DefaultPrefix();

  HostEnvironment env = DescribeHost(prefix);
  if (const char* drives = std::getenv("WUX_DRIVES"); drives && *drives) {
    std::string list = drives;
    size_t start = 0;
    // Splits at ';' and skips empty items, so "d=/mnt;;e=/media" gives two mappings; a bad item
    // throws before the shared description is touched.
    while (start <= list.size()) {
      const size_t end = list.find(';', start);
      const std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!item.empty()) AddDrive(env, item);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  for (const auto& mapping : options.drives) AddDrive(env, mapping);
  // Assigned only after every mapping has parsed, so a throw above leaves the previous description
  // in place.
  Current() = env;

  if (options.currentDir) {
    Current().currentDir = fs::ExpandFileName(*options.currentDir);
  } else {
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    Current().currentDir = ec ? std::string("C:\\") : fs::WindowsPathOf(cwd.string());
  }
}

// saved_ copies the current description before it is replaced, and the destructor puts that copy
// back, so nested scopes unwind in reverse order.
ScopedHost::ScopedHost(HostEnvironment env) : saved_(Current()) { Current() = std::move(env); }
ScopedHost::~ScopedHost() { Current() = saved_; }

}  // namespace wux
