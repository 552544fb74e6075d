#include "install/install_run.h"

#include <memory>
#include <unordered_map>

#include "install/destination.h"
#include "install/entries.h"
#include "install/later_mentions.h"
#include "install/uninstall_log.h"
#include "platform/code_page.h"
#include "platform/desktop_menu.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "platform/shell_folders.h"
#include "platform/shell_launch.h"

namespace wux {
namespace {

constexpr char kShortcutCaption[] = "Creating Icons and Folders";

// One row of the folder table: a "Directories" macro as written and the
// folder it resolved to.
struct FolderRow {
  std::string Macro;
  std::string Folder;
};

class InstallRun {
public:
  InstallRun(InstallRunHost& host, SetupConfig& config, const RunFolders& folders, UiPort& ui)
      : host_(host), config_(config), folders_(folders), ui_(ui) {}

  void Run() {
    RefuseBadChoices();
    WarnWithoutInstallDir();
    host_.BeginProgressLayout();
    host_.LetMessagesThrough();
    host_.SetProgressRange(static_cast<int32_t>(config_.FilesList.size() + config_.DesktopList.size() +
                                                config_.IniSetupList.size() + config_.WorkStationList.size()));
    BuildFolderTable();
    KeepListings();
    const std::vector<std::string>& active = host_.NetworkInstall() ? config_.WorkStationList : config_.FilesList;
    if (log_) {
      // A set packed without the setup program has none to copy (the
      // preparation said so).
      if (fs::FileExists(folders_.TempDir + "\\install.exe"))
        CopyFileToFolder(folders_.TempDir + "\\install.exe", installFolder_);
      CopyFileToFolder(folders_.TempDir + "\\install.cfg", installFolder_);
    }
    CopyFiles(active);
    CreateShortcuts();
    WriteIniValues();
    log_.reset();
    Finish();
  }

private:
  // The front ends refuse such choices where they are made; whatever hands
  // the run a folder Windows would refuse learns it before anything is made.
  // (An empty destination fails as the folder that cannot be created.)
  void RefuseBadChoices() const {
    const std::string destination = host_.DestinationFolder();
    std::string refusal = destination.empty() ? std::string() : DestinationRefusal(destination);
    if (refusal.empty()) refusal = ProgramFolderRefusal(host_.ProgramFolderName());
    if (!refusal.empty()) throw ERefusedChoice(refusal);
  }

  // A configuration without the install folder (a package of fonts or
  // drivers for the Windows folders) has nowhere to put the installer's own
  // files or the uninstall log: those are left out, the rest is installed.
  void WarnWithoutInstallDir() const {
    if (HasInstallDirEntry(config_.DirectoriesList)) return;
    ui_.Warn(kNoInstallDirWarning);
  }

  void BuildFolderTable() {
    const MacroFolders macroFolders{WindowsFolder(), folders_.SysDrive, host_.DestinationFolder()};
    for (const std::string& entry : config_.DirectoriesList) {
      const DirectoryEntry dir = CutDirectoryEntry(entry);
      const std::string folder = ResolveDirectory(dir, macroFolders);
      // A folder that cannot be made fails the copies into it (or the
      // uninstall log) later; the warning says where on the host and why.
      if (!fs::ForceDirectories(folder))
        ui_.Warn("Cannot create the folder " + folder + ": " + fs::FolderCreationProblem(folder));
      if (IsInstallDirMacro(dir.Macro)) {
        installFolder_ = folder;
        log_ = std::make_unique<UninstallLog>(installFolder_);
      }
      table_.push_back({dir.Macro, folder});
      config_.LaunchProgram = RewriteLaunchProgram(config_.LaunchProgram, dir.Macro, folder);
    }
  }

  // The temporary folder and the folders the run fills are read once, not
  // for every file that arrives: only this run writes there meanwhile. The
  // Windows folder and drive roots, which other programs share, are looked
  // up afresh.
  void KeepListings() {
    const std::string windows = WindowsFolder();
    std::vector<std::string> kept = {folders_.TempDir};
    for (const FolderRow& row : table_) {
      const std::string folder = ExcludeTrailingBackslash(fs::ExpandFileName(row.Folder));
      const std::string upper = AnsiUpperCase(folder);
      if (folder.size() <= 3 || upper == AnsiUpperCase(windows) ||
          upper.rfind(AnsiUpperCase(IncludeTrailingBackslash(windows)), 0) == 0)
        continue;
      kept.push_back(folder);
    }
    for (const std::string& folder : kept) listings_.push_back(std::make_unique<fs::FolderListingScope>(folder));
  }

  void CopyFiles(const std::vector<std::string>& active) {
    // Every entry cut once, and found by its macro: each row of the folder
    // table goes through its own entries, in list order.
    std::vector<FileEntry> files;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::vector<size_t>> byMacro;
    for (size_t p = 0; p < active.size(); ++p) {
      files.push_back(CutFileEntry(active[p]));
      names.push_back(files.back().FileName);
      byMacro[AnsiUpperCase(files.back().Macro)].push_back(p);
    }
    const LaterMentions mentions(active, names);
    // The last row of the table that copies a file of each name.
    std::unordered_map<std::string, size_t> lastRow;
    for (size_t r = 0; r < table_.size(); ++r)
      if (const auto it = byMacro.find(AnsiUpperCase(table_[r].Macro)); it != byMacro.end())
        for (const size_t p : it->second) lastRow[AnsiUpperCase(files[p].FileName)] = r;
    const auto neededLater = [&](const std::string& fileName, size_t p, size_t r) {
      return mentions.After(fileName, p) || lastRow[AnsiUpperCase(fileName)] > r;
    };
    for (size_t r = 0; r < table_.size(); ++r) {
      const FolderRow& row = table_[r];
      host_.LetMessagesThrough();
      const auto it = byMacro.find(AnsiUpperCase(row.Macro));
      if (it == byMacro.end()) continue;
      for (const size_t p : it->second) {
        const FileEntry& file = files[p];
        host_.LetMessagesThrough();
        host_.SetProgressPosition(static_cast<int32_t>(p));
        host_.LetMessagesThrough();
        host_.SetSourceCaption(file.FileName);
        host_.SetDestCaption(row.Folder);
        host_.LetMessagesThrough();
        const bool ask = file.Mark == "X" && fs::FileExists(row.Folder + "\\" + file.FileName);
        if (!ask || ui_.Confirm("File Already Exists (" + file.FileName + "). Overwrite?"))
          CopyOne(file.FileName, row.Folder, neededLater(file.FileName, p, r));
        host_.LetMessagesThrough();
        if (log_) log_->LogFile(row.Macro, row.Folder, file.FileName);
      }
    }
  }

  // Copies one file out of the temporary folder into a folder of the table;
  // the temporary copy goes unless something later in the run needs it (a
  // later entry that names it, or a later row of the table that copies a
  // file of that name). A failure is shown and the run goes on.
  void CopyOne(const std::string& fileName, const std::string& folder, bool neededLater) {
    const std::string source = folders_.TempDir + "\\" + fileName;
    try {
      CopyFileToFolder(source, folder);
      if (!neededLater) fs::DeleteFile(source);
    } catch (const std::exception&) {
      ui_.ShowMessage("ERROR on " + fileName);
    }
  }

  void CreateShortcuts() {
    TShortcuts& shortcuts = host_.Shortcuts();
    const ShellFolders& places = HostShellFolders();
    if (!places.warning.empty() && !config_.DesktopList.empty()) ui_.Warn(places.warning);
    for (const FolderRow& row : table_) {
      for (size_t p = 0; p < config_.DesktopList.size(); ++p) {
        const DesktopEntry entry = CutDesktopEntry(config_.DesktopList[p]);
        if (!SameMacro(entry.Program.Macro, row.Macro)) continue;
        host_.SetSourceCaption(kShortcutCaption);
        host_.SetDestCaption(host_.ProgramFolderName());
        host_.LetMessagesThrough();
        host_.SetProgressPosition(static_cast<int32_t>(p));
        host_.LetMessagesThrough();
        const std::string programFolder = host_.ProgramFolderName();
        // A name Windows would not take is neither asked about, logged nor
        // saved: under another spelling it would land elsewhere, or stay
        // when the install is removed.
        if (const std::string problem = ShortcutProblem(programFolder, entry.Name); !problem.empty()) {
          ui_.Warn(problem);
          continue;
        }
        shortcuts.Folder = programFolder;
        shortcuts.ProgramName = entry.Name;
        shortcuts.RunProgram = row.Folder + "\\" + entry.Program.Path;
        shortcuts.IconFile = row.Folder + "\\" + entry.Icon.Path;
        const bool desktop = entry.DesktopMark == "X" && ui_.Confirm("Add " + entry.Name + " to Desktop?");
        const bool startMenu = entry.StartMenuMark == "X" && ui_.Confirm("Add " + entry.Name + " to Start Menu?");
        shortcuts.Desktop = desktop;
        shortcuts.StartMenu = startMenu;
        if (log_) log_->LogShortcut(places, programFolder, entry.Name, shortcuts);
        try {
          shortcuts.CreateShortcuts();
        } catch (const std::exception&) {
          // Shortcuts are a convenience: their failure does not stop the run.
        }
        AddMenuEntries(shortcuts);
      }
    }
    if (menuEntries_ && !installFolder_.empty()) AddUninstallMenuEntry(places);
  }

  // Each shortcut saved in the Start Menu gets an entry in the host's menu.
  void AddMenuEntries(const TShortcuts& shortcuts) {
    if (!MenuEntriesWanted()) return;
    for (const std::string& link : shortcuts.SavedFiles) {
      const MenuEntry entry{
          link, shortcuts.ProgramName, shortcuts.RunProgram, ExtractFilePath(shortcuts.RunProgram), shortcuts.IconFile,
          {}};
      if (!WriteMenuEntry(entry).empty()) ++menuEntries_;
    }
  }

  // Beside the program's entries, one that removes the package again.
  void AddUninstallMenuEntry(const ShellFolders& places) {
    if (SetupProgram().empty()) return;
    WriteMenuEntry(UninstallMenuEntry(places, host_.ProgramFolderName(), installFolder_));
  }

  void WriteIniValues() {
    if (config_.IniSetupList.empty()) return;
    IniFile ini(config_.IniFileName);
    for (const FolderRow& row : table_) {
      for (size_t p = 0; p < config_.IniSetupList.size(); ++p) {
        const IniSetupEntry entry = CutIniSetupEntry(config_.IniSetupList[p]);
        if (!SameMacro(entry.Value.Macro, row.Macro)) continue;
        host_.SetProgressPosition(static_cast<int32_t>(p));
        host_.LetMessagesThrough();
        ini.WriteString(entry.Section, entry.Key, row.Folder + "\\" + entry.Value.Path);
      }
    }
  }

  void Finish() {
    const std::string& launch = config_.LaunchProgram;
    const bool start = host_.LaunchSelected() || Contains(AnsiUpperCase(launch), "SETUP.");
    if (start && !launch.empty()) {
      const ShellOpenResult result = ShellOpen({launch, "", installFolder_, kLaunchShowCommand});
      if (!result.Succeeded()) {
        ui_.Warn("The program " + launch + " was not started: " + result.reason);
        host_.NoteLaunchFailure();
      }
    }
    host_.LetMessagesThrough();
    host_.CloseWizard();
  }

  InstallRunHost& host_;
  SetupConfig& config_;
  const RunFolders& folders_;
  UiPort& ui_;
  std::vector<FolderRow> table_;
  std::string installFolder_;
  std::unique_ptr<UninstallLog> log_;
  std::vector<std::unique_ptr<fs::FolderListingScope>> listings_;
  int menuEntries_ = 0;
};

}  // namespace

void RunInstallation(InstallRunHost& host, SetupConfig& config, const RunFolders& folders, UiPort& ui) {
  InstallRun(host, config, folders, ui).Run();
}

bool FileNeededLater(const std::vector<std::string>& activeFileList, const std::string& fileName, size_t position) {
  const std::string name = AnsiUpperCase(fileName);
  for (size_t i = position + 1; i < activeFileList.size(); ++i)
    if (PosContains(AnsiUpperCase(activeFileList[i]), name)) return true;
  return false;
}

}  // namespace wux
