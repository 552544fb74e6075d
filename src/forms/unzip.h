#pragma once
// The preparation stage: the small window that expands the install set
// (segment files wuxsetup.001, wuxsetup.002 ... beside the setup program or
// one per floppy disk) into the temporary folder, asking for each disk that
// is missing, showing each file's name and two progress bars, putting the
// configured picture on the main screen as soon as it has been expanded,
// and letting the user abort with a click.
//
// A set without install.exe (packed without the setup program) installs
// all the same: the file is only copied into the install folder, and its
// absence is a warning.
//
// View contract: a click anywhere on the form's own surface (not on a
// label, bar or the icon) calls FormClick; the window has no close box and
// ignores close requests. Label2 names the current file; ProgressBar1 is the
// current file's percentage, ProgressBar2 counts the files.

#include <cstdint>
#include <string>

#include "archive/seg_comp_ez.h"
#include "forms/form.h"

namespace wux {

// The stage reads segments 1 to 999; a set that goes on past segment 999 is
// refused with this error.
WUX_DECLARE_EXCEPTION(ESegmentLimit, Exception);
inline constexpr uint16_t kMaxSegments = 999;

// A stored file name whose bare name is no file name (empty, "." or "..")
// or names a device ("CON", "LPT1.TXT", ...): the set is refused.
WUX_DECLARE_EXCEPTION(EUnsafeFileName, Exception);

// The first disk (or the set folder) still lacks install.cfg after the disk
// prompts: the message names every set file that is missing.
WUX_DECLARE_EXCEPTION(EIncompleteSet, Exception);

class TUnzip : public TForm {
public:
  explicit TUnzip(SetupApplication& app);

  TLabel Label2;
  TLabel Label1;
  TProgressBar ProgressBar1;
  TLabel Label3;
  TProgressBar ProgressBar2;
  TImage Image6;
  TSegCompEZ SegCompEZ1;
  TTimer Timer1;

  std::string SegProbePath;  // the segment file the disk prompt waits for
  bool BitmapShown = false;  // the configured picture is on the main screen
  bool Aborted = false;      // aborted or failed; read after the window has closed

  void FormShow();
  void Timer1Timer();
  void FormClick();
  void ExpandInstallSet();
  void SegCompEZ1SegBefore(TSegMode segMode, const std::string& segName, uint16_t segNumber);
  void SegCompEZ1CheckFile(std::string& filepath, TCProcessMode mode);
  void SegCompEZ1ShowProgress(int32_t& percentageDone);
  // No border icons: a close request changes nothing.
  void CloseRequest() override {}

protected:
  void DoShow() override { FormShow(); }

private:
  void ShowPicture();
  // The folders the expansion writes into, made before it starts; a folder
  // that cannot be made is named with the host's reason.
  void MakeWorkFolders();
  // After the disk prompts for the first segment: the set files that are
  // still missing, refused (install.cfg) or warned about (install.exe).
  void CheckFirstDisk();
  // Copies the setup program and install.cfg of the first disk.
  void CopySetupFiles();
  // What a failed expansion reports before "Error Expanding Files!!".
  std::string FailureMessage(const std::exception& e) const;

  std::string expanding_;             // the file being expanded, until its archive is done
  bool setupProgramMissing_ = false;  // install.exe is not on the first disk
  bool setupProgramWarned_ = false;
};

}  // namespace wux
