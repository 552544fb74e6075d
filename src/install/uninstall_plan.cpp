#include "install/uninstall_plan.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <unordered_map>

#include "config/setup_config.h"
#include "install/entries.h"
#include "install/shortcuts.h"
#include "install/uninstall_log.h"
#include "platform/code_page.h"
#include "platform/desktop_menu.h"
#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/file_utils.h"
#include "platform/ini_file.h"
#include "platform/shell_folders.h"
#include "platform/windows_names.h"

namespace wux {
namespace {

constexpr char kFilesSection[] = "UNINS";
constexpr char kFoldersSection[] = "Folders";
constexpr char kNameSection[] = "Name";
constexpr const char* kShortcutExtensions[] = {".lnk", ".pif", ".url"};
constexpr const char* kInstallerFiles[] = {"install.exe", "install.cfg", kUninstallFileName};

using NameSet = std::set<std::string>;  // upper-cased

std::string Upper(const std::string& s) { return AnsiUpperCase(s); }

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path.substr(3)) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Why a key of the log is no usable full path; empty when it is one.
std::string KeyProblem(const std::string& key) {
  if (key.size() < 3 || !std::isalpha(static_cast<unsigned char>(key[0])) || key[1] != ':' || key[2] != '\\')
    return "not a full path";
  for (char c : key)
    if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '"' || c == '<' || c == '>' || c == '|')
      return "a character no Windows path holds";
  if (!fs::TryHostPath(key.substr(0, 3))) return "drive " + key.substr(0, 2) + " is not a drive of this prefix";
  const std::vector<std::string> parts = Components(key);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == "." || parts[i] == "..") return "\".\" or \"..\" in the path";
    if (IsDeviceName(parts[i])) return "names the device " + parts[i];
    if (i + 1 < parts.size() && parts[i].find_first_of("*?") != std::string::npos) return "a wildcard in a folder name";
  }
  return "";
}

bool SamePath(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// Whether `path` lies strictly inside `folder` (both full Windows paths).
bool Within(const std::string& path, const std::string& folder) {
  std::string root = Upper(folder);
  if (root.empty()) return false;
  if (root.back() != '\\') root += '\\';
  const std::string p = Upper(path);
  return p.size() > root.size() && p.compare(0, root.size(), root) == 0;
}

// A path in the form the plan compares and keeps: absolute, doubled
// backslashes collapsed, and each name as the file system takes it.
std::string Full(const std::string& path) { return fs::SystemPathForm(fs::ExpandFileName(path)); }

// Folders, and whether one of them holds a path: answered in one pass over
// the path, however many folders there are and however deep the path is.
class FolderSet {
public:
  void Add(const std::string& folder) {
    const std::string upper = Upper(folder);
    byHash_.emplace(HashOf(upper, upper.size()), upper);
  }

  // Whether `path` lies strictly inside one of the folders.
  bool HoldsInside(const std::string& path) const {
    const std::string upper = Upper(path);
    uint64_t hash = kSeed;
    for (size_t i = 0; i + 1 < upper.size(); ++i) {
      if (upper[i] == '\\' && i > 0) {
        const auto [first, last] = byHash_.equal_range(hash);
        for (auto it = first; it != last; ++it)
          if (it->second.size() == i && upper.compare(0, i, it->second) == 0) return true;
      }
      hash = Step(hash, upper[i]);
    }
    return false;
  }

private:
  static constexpr uint64_t kSeed = 1469598103934665603ull;
  static uint64_t Step(uint64_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull; }
  static uint64_t HashOf(const std::string& s, size_t length) {
    uint64_t hash = kSeed;
    for (size_t i = 0; i < length; ++i) hash = Step(hash, s[i]);
    return hash;
  }
  std::unordered_multimap<uint64_t, std::string> byHash_;
};

int Depth(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '\\')); }

class Planner {
public:
  explicit Planner(const std::string& logFile) {
    plan_.LogFile = Full(logFile);
    plan_.InstallFolder = ExcludeTrailingBackslash(ExtractFilePath(plan_.LogFile));
    windows_ = Full(WindowsFolder());
    const ShellFolders& host = HostShellFolders();
    const ShellFolders classic = ClassicShellFolders(windows_);
    shellSets_ = {host, classic};
    for (ShellFolders& set : shellSets_)
      for (std::string* folder : {&set.desktop, &set.startMenu, &set.programs}) *folder = Full(*folder);
    for (const ShellFolders& set : shellSets_)
      shellFolders_.insert(shellFolders_.end(), {set.desktop, set.startMenu, set.programs});
    protected_ = {windows_, windows_ + "\\System"};
    protected_.insert(protected_.end(), shellFolders_.begin(), shellFolders_.end());
    // Neither the Windows folder nor a drive root is ever a place of one
    // install's own, whatever its log and install.cfg say.
    installProtected_ = IsProtected(plan_.InstallFolder);
    if (!host.warning.empty()) plan_.Warnings.push_back(host.warning);
    plan_.Places = shellFolders_;
    plan_.Places.push_back(plan_.InstallFolder);
  }

  UninstallPlan Make() {
    ReadLog();
    ReadInstallConfig();
    for (const std::string& key : SectionKeys(kFilesSection)) PlanFileKey(key);
    for (const std::string& key : SectionKeys(kFoldersSection)) PlanFolderKey(key);
    PlanInstallFolders();
    PlanUninstallMenuEntry();
    PutLogLast();
    ListKeptFiles();
    SortFolders();
    return std::move(plan_);
  }

private:
  void ReadLog() {
    if (!fs::FileExists(plan_.LogFile)) throw EUninstallLog("No uninstall log " + plan_.LogFile);
    if (!fs::ReadSmallFile(plan_.LogFile, kMaxUninstallLogBytes, log_))
      throw EUninstallLog("Cannot read " + plan_.LogFile + ": unreadable, or larger than " +
                          std::to_string(kMaxUninstallLogBytes) + " bytes");
    logText_ = IniText(log_);
    plan_.ProgramFolder = logText_.ReadString(kNameSection, "Name", "");
  }

  // What the copy of install.cfg beside the log says: the names it sends to
  // the install folder and the "<SUB"/"<ALT" folders it makes.
  void ReadInstallConfig() {
    for (const char* name : kInstallerFiles) installed_.insert(Upper(name));
    const std::string cfg = plan_.InstallFolder + "\\install.cfg";
    haveConfig_ = fs::FileExists(cfg);
    if (!haveConfig_) return;
    // Read once, and no larger than a log may be.
    std::string text;
    if (!fs::ReadSmallFile(cfg, kMaxUninstallLogBytes, text))
      throw EUninstallLog("Cannot read " + cfg + ": unreadable, or larger than " +
                          std::to_string(kMaxUninstallLogBytes) + " bytes");
    const SetupConfig config = ParseSetupConfig(IniText(std::move(text)));
    for (const std::string& entry : config.DesktopList) shortcutNames_.insert(Upper(CutDesktopEntry(entry).Name));
    if (installProtected_) return;
    for (const auto* list : {&config.FilesList, &config.WorkStationList})
      for (const std::string& entry : *list) {
        const FileEntry file = CutFileEntry(entry);
        if (IsInstallDirMacro(file.Macro) && !file.FileName.empty()) installed_.insert(Upper(file.FileName));
      }
    const MacroFolders macros{windows_, windows_.substr(0, 3), plan_.InstallFolder};
    for (const std::string& entry : config.DirectoriesList) {
      const DirectoryEntry dir = CutDirectoryEntry(entry);
      if (!IsSubMacro(dir.Macro) && !IsAltMacro(dir.Macro)) continue;
      const std::string raw = ResolveDirectory(dir, macros);
      if (!KeyProblem(raw).empty()) continue;
      const std::string folder = ExcludeTrailingBackslash(Full(raw));
      // A sub-folder with an empty path is the install folder itself. One
      // that is (or lies in) the Windows folder is no place of the install's own.
      if (IsProtected(folder) || SamePath(folder, windows_) || Within(folder, windows_)) continue;
      if (SamePath(folder, plan_.InstallFolder) || Within(folder, plan_.InstallFolder)) {
        subFolders_.push_back(folder);
        subFolderSet_.Add(folder);
      }
    }
  }

  std::vector<std::string> SectionKeys(const char* section) {
    std::vector<std::string> keys = logText_.ReadSection(section, log_.size() + 2);
    std::vector<std::string> out;
    NameSet seen;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (!seen.insert(Upper(keys[i])).second) continue;
      if (out.size() >= kMaxUninstallKeys)
        Refuse(section, keys[i],
               "more entries than one install writes (the first " + std::to_string(kMaxUninstallKeys) + " were read)");
      else
        out.push_back(keys[i]);
    }
    return out;
  }

  void Refuse(const std::string& section, const std::string& key, const std::string& reason) {
    plan_.Refused.push_back({section, key, reason});
  }

  // The shell folder that holds `path` (the innermost); empty when none does.
  std::string ShellPlaceOf(const std::string& path) const {
    std::string place;
    for (const std::string& f : shellFolders_)
      if (Within(path, f) && f.size() > place.size()) place = f;
    return place;
  }

  // Where the shortcuts of this install may lie: the Desktop and the Start
  // Menu themselves (only for names install.cfg gives) and the program
  // folder in each shell folder.
  bool InShortcutFolder(const std::string& folder) const {
    const std::string& f = plan_.ProgramFolder;
    for (const ShellFolders& set : shellSets_) {
      if (haveConfig_ && (SamePath(folder, set.desktop) || SamePath(folder, set.startMenu))) return true;
      for (const std::string* place : {&set.desktop, &set.startMenu, &set.programs})
        if (SamePath(folder, ExcludeTrailingBackslash(Full(*place + "\\" + f)))) return true;
    }
    return false;
  }

  bool IsProtected(const std::string& folder) const {
    return folder.size() <= 3 ||
           std::any_of(protected_.begin(), protected_.end(), [&](const std::string& p) { return SamePath(folder, p); });
  }

  // Where plain file keys may point: the "<SUB"/"<ALT" folders; without an
  // install.cfg to name them, anywhere below the install folder.
  bool InFilePlace(const std::string& path) const {
    if (installProtected_) return false;
    if (!haveConfig_) return Within(path, plan_.InstallFolder);
    return subFolderSet_.HoldsInside(path);
  }

  // Why a file reached from `place` must stay: a folder on the way is a link.
  std::string LinkProblem(const std::string& place, const std::string& path) const {
    const std::string link = fs::WalkFolders(place, ExtractFilePath(path)).link;
    return link.empty() ? "" : "reached through " + link + ", which is a link or no folder";
  }

  void AddFile(const std::string& path) {
    if (planned_.insert(Upper(path)).second) plan_.Files.push_back(path);
  }

  void AddMenuFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files)
      if (plannedMenuFiles_.insert(file).second) plan_.MenuFiles.push_back(file);
  }

  void PlanFileKey(const std::string& rawKey) {
    if (const std::string problem = KeyProblem(rawKey); !problem.empty()) return Refuse(kFilesSection, rawKey, problem);
    const std::string key = Full(rawKey);
    const std::string name = ExtractFileName(key);
    const std::string folder = ExcludeTrailingBackslash(ExtractFilePath(key));
    if (name == "*.*") {
      if (!SamePath(folder, plan_.InstallFolder))
        return Refuse(kFilesSection, rawKey, "a wildcard for a folder other than the one that holds the log");
      if (installProtected_)
        return Refuse(kFilesSection, rawKey, "a wildcard for the Windows folder, a drive root or a shell folder");
      return PlanInstalledFiles();
    }
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ".*") == 0) return PlanShortcutKey(rawKey, folder, name);
    if (name.find_first_of("*?") != std::string::npos)
      return Refuse(kFilesSection, rawKey, "a wildcard other than *.* or NAME.*");
    if (!InFilePlace(key)) return Refuse(kFilesSection, rawKey, "outside the sub-folders this install made");
    if (const std::string problem = LinkProblem(plan_.InstallFolder, key); !problem.empty())
      return Refuse(kFilesSection, rawKey, problem);
    if (fs::DirectoryExists(key)) return Refuse(kFilesSection, rawKey, "a folder, not a file");
    if (!fs::FileExists(key)) {
      plan_.Missing.push_back(key);
      return;
    }
    AddFile(key);
  }

  // F\N.*: the shortcut files N.lnk, N.pif and N.url of this install, with
  // the menu entry and icons written for N.lnk.
  void PlanShortcutKey(const std::string& rawKey, const std::string& folder, const std::string& name) {
    const std::string stem = name.substr(0, name.size() - 2);
    if (stem.find_first_of("*?") != std::string::npos)
      return Refuse(kFilesSection, rawKey, "a wildcard other than *.* or NAME.*");
    const std::string link = folder + "\\" + stem + ".lnk";
    const std::string place = ShellPlaceOf(link);
    if (place.empty()) return Refuse(kFilesSection, rawKey, "shortcuts outside the Desktop and the Start Menu");
    if (haveConfig_ && !shortcutNames_.count(Upper(stem)))
      return Refuse(kFilesSection, rawKey, "a shortcut that the install.cfg beside the log does not make");
    if (!InShortcutFolder(folder))
      return Refuse(kFilesSection, rawKey,
                    haveConfig_ ? "a folder where this install makes no shortcuts"
                                : "a shortcut outside this install's program folder (no install.cfg beside the log)");
    if (const std::string problem = LinkProblem(place, link); !problem.empty())
      return Refuse(kFilesSection, rawKey, problem);
    for (const char* ext : kShortcutExtensions)
      if (const std::string file = folder + "\\" + stem + ext; fs::FileExists(file)) AddFile(file);
    AddMenuFiles(MenuFilesOf(link));
  }

  // I\*.*: the files install.cfg sends to the install folder, and the
  // installer's own three. A link among them is removed as a link.
  void PlanInstalledFiles() {
    for (const SearchRec& rec : fs::FindFiles(plan_.InstallFolder + "\\*.*", faAnyFile)) {
      // A name the code page cannot hold is no name install.cfg gives.
      if ((rec.attr & faDirectory) || !rec.exact) continue;
      if (installed_.count(Upper(rec.name))) AddFile(plan_.InstallFolder + "\\" + rec.name);
    }
  }

  void PlanFolderKey(const std::string& rawKey) {
    if (const std::string problem = KeyProblem(rawKey); !problem.empty())
      return Refuse(kFoldersSection, rawKey, problem);
    const std::string key = ExcludeTrailingBackslash(Full(rawKey));
    const std::string place = ShellPlaceOf(key);
    if (place.empty()) return Refuse(kFoldersSection, rawKey, "not a folder inside the Desktop or the Start Menu");
    const fs::FolderWalk walk = fs::WalkFolders(place, key);
    if (!walk.link.empty() && !SamePath(walk.link, key))
      return Refuse(kFoldersSection, rawKey, "reached through " + walk.link + ", which is a link or no folder");
    AddFolder(key);
  }

  // knownReal: a walk found it to be a real folder already.
  void AddFolder(const std::string& folder, bool knownReal = false) {
    if (IsProtected(folder)) return;
    if (!knownReal && !fs::DirectoryExists(folder)) return;
    if (!knownReal && fs::IsLink(folder)) {
      if (kept_.insert(Upper(folder)).second) plan_.Kept.push_back({folder, "a link, not a folder: left as it is"});
      return;
    }
    if (plannedFolders_.insert(Upper(folder)).second) plan_.Folders.push_back(folder);
  }

  // The install folder and its sub-folders, with the folders between: those
  // that exist as real folders, found in one walk down each.
  void PlanInstallFolders() {
    if (installProtected_) return;
    for (const std::string& sub : subFolders_) {
      const fs::FolderWalk walk = fs::WalkFolders(plan_.InstallFolder, sub);
      std::string folder = plan_.InstallFolder;
      size_t at = folder.size() + 1;
      for (size_t i = 0; i < walk.realFolders && at <= sub.size(); ++i) {
        const size_t end = std::min(sub.find('\\', at), sub.size());
        folder = sub.substr(0, end);
        AddFolder(folder, true);
        at = end + 1;
      }
      if (!walk.link.empty()) AddFolder(walk.link);
    }
    AddFolder(plan_.InstallFolder);
  }

  // The "Uninstall" entry of the host's menu, when it is the one written for
  // this install folder (an entry of that name may belong to another).
  void PlanUninstallMenuEntry() {
    const MenuEntry entry = UninstallMenuEntry(HostShellFolders(), plan_.ProgramFolder, plan_.InstallFolder);
    if (KeyProblem(entry.LinkFile).empty()) AddMenuFiles(MenuFilesOfCommand(entry));
  }

  void PutLogLast() {
    auto log = std::find_if(plan_.Files.begin(), plan_.Files.end(),
                            [&](const std::string& p) { return SamePath(p, plan_.LogFile); });
    if (log != plan_.Files.end()) std::rotate(log, log + 1, plan_.Files.end());
  }

  // The files of the install folder (and so of its sub-folders, which lie
  // in it) that nothing removes; a drive root or the Windows folder is not
  // walked, only its own files listed.
  void ListKeptFiles() {
    if (installProtected_) {
      for (const SearchRec& rec : fs::FindFiles(plan_.InstallFolder + "\\*.*", faAnyFile & ~faDirectory))
        Keep(IncludeTrailingBackslash(plan_.InstallFolder) + rec.name);
      return;
    }
    for (const std::string& file : fs::FilesInTree(plan_.InstallFolder)) Keep(file);
  }

  void Keep(const std::string& file) {
    if (planned_.count(Upper(file)) || !kept_.insert(Upper(file)).second) return;
    plan_.Kept.push_back({file, haveConfig_ ? "not installed by this package"
                                            : "not known to be installed (no install.cfg beside the log)"});
  }

  void SortFolders() {
    std::stable_sort(plan_.Folders.begin(), plan_.Folders.end(),
                     [](const std::string& a, const std::string& b) { return Depth(a) > Depth(b); });
  }

  UninstallPlan plan_;
  std::string log_;
  IniText logText_;
  std::string windows_;
  std::vector<ShellFolders> shellSets_;
  std::vector<std::string> shellFolders_;
  std::vector<std::string> protected_;
  std::vector<std::string> subFolders_;
  FolderSet subFolderSet_;
  NameSet installed_;
  NameSet shortcutNames_;
  NameSet planned_;
  NameSet plannedFolders_;
  std::set<std::string> plannedMenuFiles_;  // host paths
  NameSet kept_;
  bool haveConfig_ = false;
  bool installProtected_ = false;
};

}  // namespace

std::string FindUninstallLog(const std::string& path) {
  const std::string full = fs::ExpandFileName(path);
  const std::string log = fs::DirectoryExists(full) ? IncludeTrailingBackslash(full) + kUninstallFileName : full;
  if (!fs::FileExists(log)) throw EUninstallLog("No uninstall log " + log);
  return log;
}

UninstallPlan PlanUninstall(const std::string& logFile) { return Planner(logFile).Make(); }

std::vector<std::string> DescribePlan(const UninstallPlan& plan) {
  std::vector<std::string> lines;
  const auto text = [](const std::string& ansi) { return AnsiToUtf8(ansi); };
  lines.push_back("Uninstall \"" + text(plan.ProgramFolder) + "\" from " + text(plan.InstallFolder));
  for (const std::string& warning : plan.Warnings) lines.push_back("Warning: " + text(warning));
  const auto section = [&](const std::string& title, const std::vector<std::string>& items, bool ansi) {
    if (items.empty()) return;
    lines.push_back(title + " (" + std::to_string(items.size()) + "):");
    for (const std::string& item : items) lines.push_back("  " + (ansi ? text(item) : item));
  };
  section("Files to remove", plan.Files, true);
  section("Menu entries and icons to remove", plan.MenuFiles, false);
  section("Folders to remove when empty", plan.Folders, true);
  section("Already gone", plan.Missing, true);
  if (!plan.Kept.empty()) {
    lines.push_back("Kept (" + std::to_string(plan.Kept.size()) + "):");
    for (const KeptPath& kept : plan.Kept) lines.push_back("  " + text(kept.Path) + ": " + kept.Reason);
  }
  if (!plan.Refused.empty()) {
    lines.push_back("Refused entries of " + text(plan.LogFile) + " (" + std::to_string(plan.Refused.size()) + "):");
    for (const RefusedKey& key : plan.Refused)
      lines.push_back("  [" + key.Section + "] " + text(key.Key) + ": " + key.Reason);
  }
  lines.push_back("Values the install wrote into its INI file stay: uninstall.cfg does not record them.");
  return lines;
}

namespace {

// The folder a removal starts from: the innermost place of the plan that
// holds the path (or is it).
std::string PlaceOf(const UninstallPlan& plan, const std::string& path) {
  std::string place;
  for (const std::string& p : plan.Places)
    if ((SamePath(path, p) || Within(path, p)) && p.size() > place.size()) place = p;
  return place;
}

UninstallStep StepOf(const std::string& path, fs::Removal removal) {
  using Outcome = UninstallStep::Outcome;
  switch (removal) {
    case fs::Removal::Removed:
    case fs::Removal::Missing: return {path, Outcome::Removed, ""};
    case fs::Removal::NotEmpty: return {path, Outcome::Kept, "not empty"};
    case fs::Removal::Link: return {path, Outcome::Kept, "a link: left as it is"};
    case fs::Removal::ReadOnly: return {path, Outcome::Failed, "read-only"};
    case fs::Removal::WrongKind: return {path, Outcome::Failed, "no longer what the plan found there"};
    case fs::Removal::PassesLink: return {path, Outcome::Failed, "a folder on the way is now a link or no folder"};
    case fs::Removal::Failed: break;
  }
  return {path, Outcome::Failed, "could not be removed"};
}

}  // namespace

bool ExecuteUninstall(const UninstallPlan& plan, const UninstallProgress& progress) {
  const size_t total = plan.Steps();
  size_t done = 0;
  bool complete = true;
  const auto report = [&](UninstallStep step) {
    if (step.Result == UninstallStep::Outcome::Failed) complete = false;
    if (progress) progress(step, ++done, total);
  };
  using Outcome = UninstallStep::Outcome;
  // Every removal goes down from a place of the plan one folder at a time,
  // never through a link, also when the folders changed since the plan.
  for (const std::string& file : plan.Files)
    report(StepOf(AnsiToUtf8(file), fs::DeleteFileBelow(PlaceOf(plan, file), file)));
  for (const std::string& file : plan.MenuFiles) {
    const bool gone = RemoveMenuFile(file);
    report({file, gone ? Outcome::Removed : Outcome::Failed, gone ? "" : "could not be deleted"});
  }
  for (const std::string& folder : plan.Folders)
    report(StepOf(AnsiToUtf8(folder), fs::RemoveDirBelow(PlaceOf(plan, folder), folder)));
  return complete;
}

std::string DescribeStep(const UninstallStep& step) {
  switch (step.Result) {
    case UninstallStep::Outcome::Removed: return "removed " + step.Path;
    case UninstallStep::Outcome::Kept: return "kept " + step.Path + ": " + step.Reason;
    case UninstallStep::Outcome::Failed: break;
  }
  return "FAILED " + step.Path + ": " + step.Reason;
}

std::vector<std::string> FindUninstallLogs(const std::string& root, int depth) {
  return fs::FindInTree(root, kUninstallFileName, depth);
}

}  // namespace wux
