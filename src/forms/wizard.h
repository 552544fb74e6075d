#pragma once
// The setup wizard: seven pages on a page control without tabs and a bottom
// bar of four buttons. Pages that do not apply to the install set are
// skipped in both directions; the controls are the user's choices, which
// the install run and the main screen read.
//
// Pages (Notebook1.PageIndex) and the controls on each:
//   0 "page1"       warning: Image2 (icon), Memo1 (read-only, no border, no wrap)
//   1 "Page2"       licence: Label3, Memo3 (editable, vertical scroll bar),
//                   decline, accept, Label4 (word-wrapped)
//   2 "Page3"       destination: Image3 (icon strip at the left edge), Memo2
//                   (no border), browse, GroupBox1 holding Label1
//   3 "Page4"       folders: Image4 (icon), FoldersTitle (shadow label),
//                   CreateFolder, Folders, CheckBox1, CheckBox2
//   4 "installtype" InstallTypeTitle, Image5 (icon), full, min
//   5 "Page5"       ready: Image6 (icon), ReadyTitle, RadioButton1, Label2,
//                   RadioButton2, reboot, Memo4 (the summary, editable)
//   6 "install"     install progress: Image7 (icon), source, Dest, ProgressBar1
// Panel1, the bar at the bottom: cancel, back, next, install (flat buttons
// with a picture left of the caption; '&' marks the accelerator).
//
// View contract: buttons call cancelClick, backClick, nextClick,
// installClick, acceptClick, declineClick, browseClick; a double-click in
// Folders sets Folders.ItemIndex and calls FoldersDblClick; typing changes
// CreateFolder.Text, Memo3.Lines, Memo4.Lines; ticks change
// CheckBox1/CheckBox2.Checked; radio picks go through Check(). The close box
// calls CloseRequest. A control whose Visible or Enabled is false is hidden
// or greyed. The window's bounds change during the install run (a 120-pixel
// strip near the bottom of the screen).

#include <string>

#include "forms/form.h"
#include "install/install_run.h"
#include "install/shortcuts.h"

namespace wux {

class TWUX : public TForm, private InstallRunHost {
public:
  explicit TWUX(SetupApplication& app);

  static constexpr int kPageCount = 7;
  TNotebook Notebook1;
  TPanel Panel1;
  TButton cancel, back, next, install;
  // Page 0.
  TImage Image2;
  TMemo Memo1;
  // Page 1.
  TLabel Label3;
  TMemo Memo3;
  TButton decline, accept;
  TLabel Label4;
  // Page 2.
  TImage Image3;
  TMemo Memo2;
  TButton browse;
  TGroupBox GroupBox1;
  TLabel Label1;  // in GroupBox1: the destination folder
  // Page 3.
  TImage Image4;
  TRxLabel FoldersTitle;
  TEdit CreateFolder;
  TListBox Folders;
  TCheckBox CheckBox1, CheckBox2;
  // Page 4.
  TLabel InstallTypeTitle;
  TImage Image5;
  TRadioButton full, min;
  // Page 5.
  TImage Image6;
  TLabel ReadyTitle;
  TRadioButton RadioButton1, RadioButton2, reboot;
  TLabel Label2;
  TMemo Memo4;
  // Page 6.
  TImage Image7;
  TLabel source, Dest;
  TProgressBar ProgressBar1;

  TShortcuts Shortcuts1;

  // True while the install run is going on: the window cannot be closed.
  bool InstallRunning = false;
  // The Install button was pressed: the install run began; it went through
  // to its end.
  bool InstallStarted = false;
  bool InstallFinished = false;
  // The program chosen to start at the end could not be started.
  bool LaunchFailed = false;

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormClose(TCloseAction& action);
  void nextClick();
  void backClick();
  void cancelClick();
  void acceptClick();
  void declineClick();
  void installClick();
  void browseClick();
  void FoldersDblClick();
  void Notebook1PageChanged();
  // The close box: ignored during the install run; before the install page
  // it clears the restart choice as Cancel does.
  void CloseRequest() override;

  // The five lines of the Ready page's summary.
  void PrepareReadyPage();
  void ShowPage(int index) { Notebook1.SetPageIndex(index); }

protected:
  void DoCreate() override { FormCreate(); }
  void DoShow() override { FormShow(); }
  void DoClose(TCloseAction& action) override { FormClose(action); }

private:
  // The first steps of Next and Back: the page, then the bar.
  void StepTo(int index);
  // Next checks the choice of the destination and the folders page first:
  // a folder Windows would refuse is named with the reason, and the page
  // stays.
  bool ChoicesOfPageRefused();
  // What the install run reads and drives.
  std::string DestinationFolder() override { return Label1.Caption; }
  bool NetworkInstall() override { return min.Checked; }
  bool LaunchSelected() override { return RadioButton1.Checked; }
  std::string ProgramFolderName() override { return CreateFolder.Text; }
  TShortcuts& Shortcuts() override { return Shortcuts1; }
  void BeginProgressLayout() override;
  void SetSourceCaption(const std::string& text) override { source.Caption = text; }
  void SetDestCaption(const std::string& text) override { Dest.Caption = text; }
  void SetProgressRange(int32_t max) override;
  void SetProgressPosition(int32_t position) override { ProgressBar1.SetPosition(position); }
  void LetMessagesThrough() override;
  void NoteLaunchFailure() override { LaunchFailed = true; }
  void CloseWizard() override;
};

}  // namespace wux
