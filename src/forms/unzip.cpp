#include "forms/unzip.h"

#include <cstdio>
#include <vector>

#include "archive/ordered_work_pool.h"
#include "archive/safe_names.h"
#include "forms/main_setup.h"
#include "forms/setup_application.h"
#include "forms/wizard.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"

namespace wux {
namespace {

// A folder of the set as people know it: its Windows path, and the host
// folder behind it where that reads differently.
std::string FolderForPeople(const std::string& folder) {
  const auto host = fs::TryHostPath(folder);
  if (!host || AnsiSameText(Utf8ToAnsi(*host), folder)) return folder;
  return folder + " (" + Utf8ToAnsi(*host) + ")";
}

}  // namespace

TUnzip::TUnzip(SetupApplication& app) : TForm(app, "Unzip"), SegCompEZ1(app.Ui(), [this] { Repaint(); }) {
  Caption = "Preparing WUX Setup";
  BorderStyle = TBorderStyle::bsToolWindow;
  CloseBox = false;
  Position = TPosition::poScreenCenter;
  SetClientSize(383, 113);

  Label2.SetBounds(6, 4, 330, 13);
  Label1.Caption = "Current File Progress....";
  Label1.SetBounds(6, 28, 120, 13);
  ProgressBar1.SetBounds(6, 42, 369, 15);
  Label3.Caption = "Decompression Progress....";
  Label3.SetBounds(6, 72, 130, 13);
  ProgressBar2.SetBounds(6, 86, 367, 15);
  Image6.SetBounds(342, 4, 32, 32);
  Image6.AutoSize = true;

  SegCompEZ1.SegPopUp = false;
  // A file that cannot fit is refused before it is written, naming it,
  // rather than filling the disk.
  SegCompEZ1.CheckSpaceBeforeExpand = true;
  SegCompEZ1.MakeDirectories = false;
  SegCompEZ1.ExceptionOnFileError = false;
  SegCompEZ1.Key = 0;
  SegCompEZ1.SetSegSize(1440000);
  SegCompEZ1.SegBuildMode = TBuildMode::bmRecursive;
  SegCompEZ1.SegCompType = TCompressionMethod::coLZH5;
  SegCompEZ1.SegMultiArc = true;
  // Files are decoded on every core; what the stage shows and asks, and what
  // it writes, stays in the set's order.
  SegCompEZ1.Threads = CoreCount();
  SegCompEZ1.OnCheckFile = [this](std::string& filepath, TCProcessMode mode) { SegCompEZ1CheckFile(filepath, mode); };
  SegCompEZ1.OnShowProgress = [this](int32_t& percentage) { SegCompEZ1ShowProgress(percentage); };
  SegCompEZ1.OnSegBefore = [this](TSegMode mode, const std::string& name, uint16_t number) {
    SegCompEZ1SegBefore(mode, name, number);
  };
  SegCompEZ1.OnSegAfterArchive = [this](const TSegArcHeader&, const std::string&) { expanding_.clear(); };

  Timer1.Enabled = false;
  Timer1.Interval = 1000;
  Timer1.OnTimer = [this] { Timer1Timer(); };
  AddTimer(Timer1);
}

void TUnzip::FormShow() {
  Aborted = false;
  App().ProcessMessages();
  BitmapShown = false;
  Timer1.Enabled = true;
}

void TUnzip::Timer1Timer() {
  Timer1.Enabled = false;
  Aborted = false;
  ExpandInstallSet();
}

void TUnzip::ExpandInstallSet() {
  const TMainSetup& main = App().MainSetup();
  SegCompEZ1.SetSegBaseName("wuxsetup");
  SegCompEZ1.SetSegDir(main.StartDir);
  SegCompEZ1.SetSegTmpDir(WindowsFolder() + "\\temp");
  MakeWorkFolders();
  expanding_.clear();
  try {
    // Only this run writes into the temporary folder: it is read once, not
    // once for every file that arrives.
    const fs::FolderListingScope listings(main.TempDir);
    SegCompEZ1.SegExpandAll();
  } catch (const std::exception& e) {
    // What went wrong, and where; not when the user chose to stop.
    if (!Aborted && !SegCompEZ1.SegAborted()) App().Ui().ShowMessage(FailureMessage(e));
    App().Ui().ShowMessage("Error Expanding Files!!");
    App().WUX().reboot.Checked = false;
    Aborted = true;
  }
  Close();
}

void TUnzip::SegCompEZ1SegBefore(TSegMode /*segMode*/, const std::string& /*segName*/, uint16_t segNumber) {
  const TMainSetup& main = App().MainSetup();
  UiPort& ui = App().Ui();
  if (segNumber > kMaxSegments)
    throw ESegmentLimit("This install set goes on past segment " + std::to_string(kMaxSegments) +
                        "; the setup program reads at most " + std::to_string(kMaxSegments) + " segments.");
  char number[4];
  std::snprintf(number, sizeof number, "%03u", static_cast<unsigned>(segNumber));
  App().ProcessMessages();
  SegProbePath = main.StartDir + "WUXSetup." + number;
  for (int prompt = 0; prompt < 2 && !fs::FileExists(SegProbePath); ++prompt)
    ui.ShowMessage("Please Insert Disk #" + std::to_string(segNumber) + " into Floppy Drive.");
  if (segNumber == 1) {
    CheckFirstDisk();
    CopySetupFiles();
  }
  App().ProcessMessages();
}

void TUnzip::MakeWorkFolders() {
  // The expansion reports a folder it cannot use in the system's words; the
  // warning before it says where on the host and why.
  for (const std::string& folder : {App().MainSetup().TempDir, SegCompEZ1.SegTmpDir()}) {
    if (fs::ForceDirectories(folder)) continue;
    App().Ui().Warn("Cannot create the folder " + folder + ": " + fs::FolderCreationProblem(folder));
    return;
  }
}

void TUnzip::CheckFirstDisk() {
  const std::string& dir = App().MainSetup().StartDir;
  // Something else of that name (a folder) is not missing: its copy fails
  // with the reason.
  const auto absent = [](const std::string& path) { return !fs::FileExists(path) && !fs::DirectoryExists(path); };
  std::vector<std::string> missing;
  if (absent(SegProbePath)) missing.push_back("wuxsetup.001");
  for (const char* name : {"install.cfg", "install.exe"})
    if (absent(dir + name)) missing.push_back(name);
  setupProgramMissing_ = absent(dir + "install.exe");
  if (!absent(dir + "install.cfg")) return;
  std::string list;
  for (size_t i = 0; i < missing.size(); ++i)
    list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  throw EIncompleteSet("The install set in " + FolderForPeople(dir) + " is not complete: " + list +
                       (missing.size() == 1 ? " is" : " are") + " missing.");
}

void TUnzip::CopySetupFiles() {
  const TMainSetup& main = App().MainSetup();
  Label2.Caption = "Copying Install Files...";
  ProgressBar2.SetMax(2);
  ProgressBar2.SetPosition(0);
  App().ProcessMessages();
  if (setupProgramMissing_) {
    if (!setupProgramWarned_)
      App().Ui().Warn("The install set in " + FolderForPeople(main.StartDir) +
                      " has no install.exe: the install goes on without a copy of the setup program.");
    setupProgramWarned_ = true;
  } else {
    CopyFileToFolder(main.StartDir + "install.exe", main.TempDir);
  }
  ProgressBar2.SetPosition(1);
  App().ProcessMessages();
  CopyFileToFolder(main.StartDir + "install.cfg", main.TempDir);
  ProgressBar2.SetPosition(2);
  App().ProcessMessages();
  ProgressBar2.SetMax(static_cast<int>(main.Config.FilesList.size()) + 1);
  ProgressBar2.SetPosition(0);
}

std::string TUnzip::FailureMessage(const std::exception& e) const {
  std::string text = e.what();
  if (dynamic_cast<const ESegmentLimit*>(&e) || dynamic_cast<const EUnsafeFileName*>(&e) ||
      dynamic_cast<const EIncompleteSet*>(&e))
    return text;
  // File errors name their file already; the others get the file being
  // expanded, or else the segment or scratch file in hand.
  if (text.find(":\\") != std::string::npos) return text;
  const std::string& where = expanding_.empty() ? SegCompEZ1.FailurePath() : expanding_;
  if (!where.empty()) text += " (" + where + ")";
  return text;
}

void TUnzip::SegCompEZ1CheckFile(std::string& filepath, TCProcessMode /*mode*/) {
  const TMainSetup& main = App().MainSetup();
  const std::string name = ExtractFileName(filepath);
  if (std::string why = name == "." ? "current folder (.)" : UnsafeNameReason(name); !why.empty())
    throw EUnsafeFileName("The install set holds a file that cannot be expanded: \"" + filepath + "\" (" + why + ")");
  expanding_ = name;
  filepath = main.TempDir + "\\" + name;
  Label2.Caption = name;
  ProgressBar2.SetPosition(ProgressBar2.Position + 1);
  App().ProcessMessages();
  const std::string& bitmap = main.Config.BitmapFile;
  if (!bitmap.empty() && fs::FileExists(main.TempDir + "\\" + bitmap) && !BitmapShown) ShowPicture();
}

void TUnzip::ShowPicture() {
  TMainSetup& main = App().MainSetup();
  BitmapShown = true;
  // The picture is decoration: one that cannot be read or drawn is left out.
  const std::string file = main.TempDir + "\\" + main.Config.BitmapFile;
  const auto leaveOut = [&](const std::string& why) {
    main.Image2.Picture = TPicture();
    App().Ui().Warn("The picture " + main.Config.BitmapFile + " is not shown: " + why);
  };
  try {
    main.Image2.LoadPicture(file);
  } catch (const Exception& e) {
    return leaveOut(e.what());
  }
  if (!App().Front().CanShowPicture(main.Image2.Picture)) return leaveOut("this display cannot draw its format");
  main.Image2.Left = 5;
  main.Image2.Top = 5;
  App().ProcessMessages();
  main.bitmapscreen.Width = main.Image2.Width + 10;
  main.bitmapscreen.Height = main.Image2.Height + 10;
  main.bitmapscreen.Visible = true;
  main.Update();
  main.Repaint();
  App().ProcessMessages();
  main.bitmapscreen.Top = main.Setup_Header2.Top + 30;
  if (main.Config.AlignCenter)
    main.bitmapscreen.Left = main.MainScreen.Width / 2 - main.bitmapscreen.Width / 2;
  else if (main.Config.AlignLeft)
    main.bitmapscreen.Left = 20;
  else
    main.bitmapscreen.Left = main.MainScreen.Width - main.bitmapscreen.Width - 20;
  main.Repaint();
  App().ProcessMessages();
}

void TUnzip::SegCompEZ1ShowProgress(int32_t& percentageDone) {
  ProgressBar1.SetPosition(0);
  App().ProcessMessages();
  ProgressBar1.SetPosition(percentageDone);
  App().ProcessMessages();
  if (Aborted) percentageDone = -1;
}

void TUnzip::FormClick() {
  if (!App().Ui().WarningNoAbort("Abort Setup Process ?")) return;
  Aborted = true;
  App().WUX().reboot.Checked = false;
  App().MainSetup().CleanTempFolder();
  App().Terminate();
}

}  // namespace wux
