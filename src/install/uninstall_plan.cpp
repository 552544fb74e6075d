#include "install/uninstall_plan.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "config/setup_config.h"
#include "install/entries.h"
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

int Depth(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '\\')); }

class Planner {
public:
  explicit Planner(const std::string& logFile) {
    plan_.LogFile = fs::ExpandFileName(logFile);
    plan_.InstallFolder = ExcludeTrailingBackslash(ExtractFilePath(plan_.LogFile));
    windows_ = WindowsFolder();
    const ShellFolders& host = HostShellFolders();
    const ShellFolders classic = ClassicShellFolders(windows_);
    shellFolders_ = {host.desktop, host.startMenu, host.programs, classic.desktop, classic.startMenu, classic.programs};
    protected_ = {windows_, windows_ + "\\System"};
    protected_.insert(protected_.end(), shellFolders_.begin(), shellFolders_.end());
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
    plan_.ProgramFolder = IniFile(plan_.LogFile).ReadString(kNameSection, "Name", "");
  }

  // What the copy of install.cfg beside the log says: the names it sends to
  // the install folder and the "<SUB"/"<ALT" folders it makes.
  void ReadInstallConfig() {
    for (const char* name : kInstallerFiles) installed_.insert(Upper(name));
    const std::string cfg = plan_.InstallFolder + "\\install.cfg";
    haveConfig_ = fs::FileExists(cfg);
    if (!haveConfig_) return;
    const SetupConfig config = ReadSetupConfigFile(cfg);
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
      const std::string folder = ExcludeTrailingBackslash(fs::ExpandFileName(raw));
      // A sub-folder with an empty path is the install folder itself. One
      // that is (or lies in) the Windows folder is no place of the install's own.
      if (IsProtected(folder) || SamePath(folder, windows_) || Within(folder, windows_)) continue;
      if (SamePath(folder, plan_.InstallFolder) || Within(folder, plan_.InstallFolder)) subFolders_.push_back(folder);
    }
  }

  std::vector<std::string> SectionKeys(const char* section) {
    std::vector<std::string> keys = profile::GetKeys(log_, section, log_.size() + 2);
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

  bool InShellPlace(const std::string& path) const {
    return std::any_of(shellFolders_.begin(), shellFolders_.end(),
                       [&](const std::string& f) { return Within(path, f) && fs::LiesInside(path, f); });
  }

  bool IsProtected(const std::string& folder) const {
    return folder.size() <= 3 ||
           std::any_of(protected_.begin(), protected_.end(), [&](const std::string& p) { return SamePath(folder, p); });
  }

  // Where plain file keys may point: the "<SUB"/"<ALT" folders; without an
  // install.cfg to name them, anywhere below the install folder.
  bool InFilePlace(const std::string& path) const {
    if (!haveConfig_)
      return !IsProtected(plan_.InstallFolder) && Within(path, plan_.InstallFolder) &&
             fs::LiesInside(path, plan_.InstallFolder);
    return std::any_of(subFolders_.begin(), subFolders_.end(),
                       [&](const std::string& f) { return Within(path, f) && fs::LiesInside(path, f); });
  }

  void AddFile(const std::string& path) {
    if (planned_.insert(Upper(path)).second) plan_.Files.push_back(path);
  }

  void AddMenuFiles(const std::string& link) {
    for (const std::string& file : MenuFilesOf(link))
      if (std::find(plan_.MenuFiles.begin(), plan_.MenuFiles.end(), file) == plan_.MenuFiles.end())
        plan_.MenuFiles.push_back(file);
  }

  void PlanFileKey(const std::string& rawKey) {
    if (const std::string problem = KeyProblem(rawKey); !problem.empty()) return Refuse(kFilesSection, rawKey, problem);
    const std::string key = fs::ExpandFileName(rawKey);
    const std::string name = ExtractFileName(key);
    const std::string folder = ExcludeTrailingBackslash(ExtractFilePath(key));
    if (name == "*.*") {
      if (!SamePath(folder, plan_.InstallFolder))
        return Refuse(kFilesSection, rawKey, "a wildcard for a folder other than the one that holds the log");
      return PlanInstalledFiles();
    }
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ".*") == 0) {
      const std::string stem = name.substr(0, name.size() - 2);
      if (stem.find_first_of("*?") != std::string::npos)
        return Refuse(kFilesSection, rawKey, "a wildcard other than *.* or NAME.*");
      if (!InShellPlace(folder + "\\" + stem + ".lnk"))
        return Refuse(kFilesSection, rawKey, "shortcuts outside the Desktop and the Start Menu");
      for (const char* ext : kShortcutExtensions)
        if (const std::string link = folder + "\\" + stem + ext; fs::FileExists(link)) AddFile(link);
      return AddMenuFiles(folder + "\\" + stem + ".lnk");
    }
    if (name.find_first_of("*?") != std::string::npos)
      return Refuse(kFilesSection, rawKey, "a wildcard other than *.* or NAME.*");
    if (!InFilePlace(key)) return Refuse(kFilesSection, rawKey, "outside the sub-folders this install made");
    if (fs::DirectoryExists(key)) return Refuse(kFilesSection, rawKey, "a folder, not a file");
    if (!fs::FileExists(key)) {
      plan_.Missing.push_back(key);
      return;
    }
    AddFile(key);
  }

  // I\*.*: the files install.cfg sends to the install folder, and the
  // installer's own three.
  void PlanInstalledFiles() {
    for (const SearchRec& rec : fs::FindFiles(plan_.InstallFolder + "\\*.*", faAnyFile)) {
      // A name the code page cannot hold is no name install.cfg gives.
      if ((rec.attr & faDirectory) || !rec.exact) continue;
      const std::string path = plan_.InstallFolder + "\\" + rec.name;
      if (installed_.count(Upper(rec.name)) && fs::LiesInside(path, plan_.InstallFolder)) AddFile(path);
    }
  }

  void PlanFolderKey(const std::string& rawKey) {
    if (const std::string problem = KeyProblem(rawKey); !problem.empty())
      return Refuse(kFoldersSection, rawKey, problem);
    const std::string key = ExcludeTrailingBackslash(fs::ExpandFileName(rawKey));
    if (!InShellPlace(key)) return Refuse(kFoldersSection, rawKey, "not a folder inside the Desktop or the Start Menu");
    AddFolder(key);
  }

  void AddFolder(const std::string& folder) {
    if (IsProtected(folder) || !fs::DirectoryExists(folder)) return;
    if (std::none_of(plan_.Folders.begin(), plan_.Folders.end(),
                     [&](const std::string& f) { return SamePath(f, folder); }))
      plan_.Folders.push_back(folder);
  }

  // The install folder and its sub-folders, with the folders between.
  void PlanInstallFolders() {
    for (const std::string& sub : subFolders_)
      for (std::string f = sub; Within(f, plan_.InstallFolder); f = ExcludeTrailingBackslash(ExtractFilePath(f)))
        AddFolder(f);
    AddFolder(plan_.InstallFolder);
  }

  void PlanUninstallMenuEntry() {
    const std::string& f = plan_.ProgramFolder;
    const std::string name = "Uninstall " + (f.empty() ? ExtractFileName(plan_.InstallFolder) : f);
    if (KeyProblem(HostShellFolders().programs + "\\" + f + "\\" + name + ".lnk").empty())
      AddMenuFiles(fs::ExpandFileName(HostShellFolders().programs + "\\" + f + "\\" + name + ".lnk"));
  }

  void PutLogLast() {
    auto log = std::find_if(plan_.Files.begin(), plan_.Files.end(),
                            [&](const std::string& p) { return SamePath(p, plan_.LogFile); });
    if (log != plan_.Files.end()) std::rotate(log, log + 1, plan_.Files.end());
  }

  void ListKeptFiles() {
    std::vector<std::string> roots = subFolders_;
    if (!IsProtected(plan_.InstallFolder))
      roots.insert(roots.begin(), plan_.InstallFolder);
    else
      for (const SearchRec& rec : fs::FindFiles(plan_.InstallFolder + "\\*.*", faAnyFile & ~faDirectory))
        Keep(IncludeTrailingBackslash(plan_.InstallFolder) + rec.name);
    for (const std::string& root : roots) {
      if (std::any_of(roots.begin(), roots.end(), [&](const std::string& r) { return Within(root, r); })) continue;
      for (const std::string& file : fs::FilesInTree(root)) Keep(file);
    }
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
  std::string windows_;
  std::vector<std::string> shellFolders_;
  std::vector<std::string> protected_;
  std::vector<std::string> subFolders_;
  NameSet installed_;
  NameSet planned_;
  NameSet kept_;
  bool haveConfig_ = false;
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

bool ExecuteUninstall(const UninstallPlan& plan, const UninstallProgress& progress) {
  const size_t total = plan.Steps();
  size_t done = 0;
  bool complete = true;
  const auto report = [&](UninstallStep step) {
    if (step.Result == UninstallStep::Outcome::Failed) complete = false;
    if (progress) progress(step, ++done, total);
  };
  using Outcome = UninstallStep::Outcome;
  for (const std::string& file : plan.Files) {
    const bool gone = fs::DeleteFile(file) || !fs::FileExists(file);
    report({AnsiToUtf8(file), gone ? Outcome::Removed : Outcome::Failed, gone ? "" : "could not be deleted"});
  }
  for (const std::string& file : plan.MenuFiles) {
    const bool gone = RemoveMenuFile(file);
    report({file, gone ? Outcome::Removed : Outcome::Failed, gone ? "" : "could not be deleted"});
  }
  for (const std::string& folder : plan.Folders) {
    if (!fs::DirectoryExists(folder)) {
      report({AnsiToUtf8(folder), Outcome::Removed, ""});
    } else if (!fs::FolderIsEmpty(folder)) {
      report({AnsiToUtf8(folder), Outcome::Kept, "not empty"});
    } else {
      const bool gone = fs::RemoveDir(folder);
      report({AnsiToUtf8(folder), gone ? Outcome::Removed : Outcome::Failed, gone ? "" : "could not be removed"});
    }
  }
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
