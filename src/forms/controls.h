#pragma once
// The controls of the setup program's forms as plain state. A form holds its
// controls as public members named as the form names them (Label1,
// RadioButton1, ProgressBar2, ...); its handlers read and change them, and a
// view shows them. No control draws anything or knows a toolkit.
//
// Strings are ANSI text in the host code page (platform/code_page.h), as the
// rest of the system keeps them; views convert at their boundary.
// Positions and sizes are pixels relative to the control's parent, as the
// form lays them out.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/colors.h"
#include "platform/exceptions.h"

namespace wux {

// A picture file that cannot be read as a picture.
WUX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = 11;  // character height in pixels; 0 asks for the default height
  TColor Color = clWindowText;
  bool Bold = false;

  // The height a view draws with: a height of 0 stands for the default one,
  // as a font made with the height 0 on Windows.
  static constexpr int kDefaultHeight = 16;
  int PixelHeight() const { return Height != 0 ? Height : kDefaultHeight; }

  // The size in points at 96 dots per inch, as the configuration gives it
  // (26 points is the 35-pixel font, 10 points the 13-pixel one).
  int Size() const;
  void SetSize(int points);
  bool operator==(const TFont&) const = default;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TCursor { crDefault, crHandPoint };

struct TControl {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
  bool Enabled = true;
  void SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
  }
};

struct TLabel : TControl {
  std::string Caption;
  TFont Font;
  bool AutoSize = true;  // the form sizes it to its text (see TextMeasure)
  bool Transparent = false;
  bool WordWrap = false;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TCursor Cursor = TCursor::crDefault;
};

// A label drawn with a drop shadow ShadowSize pixels to the right and below.
struct TRxLabel : TLabel {
  TColor ShadowColor = clWhiteColor;
  int ShadowSize = 1;
};

struct TMemo : TControl {
  std::vector<std::string> Lines;
  TFont Font;
  TColor Color = clWindow;
  bool ReadOnly = false;
  bool WordWrap = true;
  bool Border = true;
  bool VerticalScrollBar = false;
};

struct TEdit : TControl {
  std::string Text;
  bool Flat = false;
  // Why what was typed cannot be held in the code page (Text has '?' for
  // the characters it lacks); empty when Text is what was typed.
  std::string Unheld;

  // A view delivers what the user typed (UTF-8).
  void Typed(const std::string& utf8);
  // The program puts a text of its own there.
  void SetText(std::string ansi);
};

// Push buttons: the flat picture buttons of the wizard's bar and the dialog
// buttons. An '&' in the caption marks the accelerator letter.
struct TButton : TControl {
  std::string Caption;
  bool Flat = false;
  bool Default = false;  // pressed by Enter
  bool Cancel = false;   // pressed by Esc
};

struct TCheckBox : TControl {
  std::string Caption;
  bool Checked = false;
};

// A radio button of a group: Check() selects it and clears the others of the
// group. Views call Check() when the user picks one; forms may also clear
// Checked directly.
struct TRadioButton : TControl {
  std::string Caption;
  bool Checked = false;
  void Check();
  std::vector<TRadioButton*> Group;  // every button of the group, this one included
};
void LinkRadioGroup(std::initializer_list<TRadioButton*> buttons);

struct TListBox : TControl {
  std::vector<std::string> Items;
  int ItemIndex = -1;  // the selected entry, -1 for none
};

// Positions are kept within Min..Max, as the platform control keeps them.
struct TProgressBar : TControl {
  int Min = 0;
  int Max = 100;
  int Position = 0;
  void SetPosition(int value);
  void SetMax(int value);
};

struct TPanel : TControl {
  TColor Color = clBtnFace;
  bool Raised = false;  // raised inner and outer bevels
};

struct TGroupBox : TControl {
  std::string Caption;
};

// A picture loaded from a file. The model keeps the file's bytes so views
// can show it after the file has gone; it understands the dimensions of
// Windows bitmaps (.bmp), icons (.ico), placeable metafiles (.wmf) and
// enhanced metafiles (.emf).
struct TPicture {
  std::string FileName;  // Windows path it was loaded from
  std::string Data;      // the file's bytes
  int Width = 0;
  int Height = 0;
  bool Empty() const { return Data.empty(); }
  // Raises EInvalidGraphic for a file it cannot read as a picture, and the
  // file errors of FileStream.
  void LoadFromFile(const std::string& fileName);
};

struct TImage : TControl {
  TPicture Picture;  // empty: the view shows its own built-in picture, if any
  bool AutoSize = false;
  bool Transparent = false;
  // Loads the picture; an AutoSize image takes its size.
  void LoadPicture(const std::string& fileName);
};

// A timer: while Enabled it calls OnTimer every Interval milliseconds from
// the application's message loop. The loop starts the interval when it first
// sees the timer enabled.
struct TTimer {
  bool Enabled = false;
  int Interval = 1000;
  std::function<void()> OnTimer;
  int64_t DueAt = -1;  // kept by the message loop
};

// The gradient panel: StartColor at the top edge to EndColor at the bottom
// in 255 bands (forms/colors.h GradientBands).
struct TFountainFill : TControl {
  TColor StartColor = clBlueColor;
  TColor EndColor = clBlackColor;
};

// A page control without tabs. Changing the page shown runs OnPageChanged;
// an index outside the pages changes nothing.
struct TNotebook : TControl {
  std::vector<std::string> Pages;  // page captions, by index
  int PageIndex = 0;
  std::function<void()> OnPageChanged;
  void SetPageIndex(int index);
};

// The folder list: the folders from the drive root down to the current
// folder, each one level deeper, then the sub-folders of the current folder.
struct TDirectoryItem {
  std::string Name;   // "C:\" for the root, else the folder name as stored
  int Level = 0;      // indentation
  bool Open = false;  // the root, its ancestors and the current folder
};

class TDirectoryListBox : public TControl {
public:
  int ItemHeight = 16;
  std::function<void()> OnChange;  // the current folder changed

  const std::string& Directory() const { return directory_; }
  // Opens a folder. Raises EInOutError when it does not exist or its drive is
  // not mapped; the list then stays where it was.
  void SetDirectory(const std::string& path);
  const std::vector<TDirectoryItem>& Items() const { return items_; }
  std::string ItemPath(int index) const;
  // A double-click on an entry opens that folder.
  void OpenItem(int index);
  char Drive() const { return directory_.empty() ? 'C' : directory_[0]; }
  // Shows the drive's folder as last shown, at first its root.
  void SetDrive(char letter);

private:
  void Fill();
  std::string directory_;
  std::vector<TDirectoryItem> items_;
  std::vector<std::string> lastOnDrive_;
};

// The drive selector: the drives of the drive map.
struct TDriveComboBox : TControl {
  std::vector<char> Drives;  // upper-case letters, in order
  char Drive = 'C';
  std::function<void()> OnChange;
  void Fill();                 // Drives from the host's drive map
  void SetDrive(char letter);  // selects a drive of the list, runs OnChange when it changes
};

}  // namespace wux
