#pragma once
// The Select Directory dialog: a folder list with a drive selector and a
// path box. Its only input and output is the text of Edit1; the wizard's
// Browse button fills it, shows the dialog modally and reads it back.
//
// View contract: Edit1 is typed into (write TEdit::Text); a double-click on
// an entry of DirectoryListBox1 calls DirectoryListBox1DblClick(index), and
// so does Space on the selected entry; moving the selection (arrow keys, a
// click) calls DirectoryListBox1Select(index); a
// drive picked in DriveComboBox1 goes through DriveComboBox1.SetDrive (which
// runs DriveComboBox1Change); BitBtn1 ("&OK", the default button, Enter)
// calls BitBtn1Click, BitBtn2 ("&Cancel", Esc) BitBtn2Click; the close box
// calls CloseRequest (the Cancel result). BitBtn1 has the focus at first.

#include "forms/form.h"

namespace wux {

class TForm3 : public TForm {
public:
  explicit TForm3(SetupApplication& app);

  TGroupBox GroupBox1;
  TMemo Memo1;  // in GroupBox1
  TLabel Label1;
  TEdit Edit1;
  TLabel Label2;
  TDirectoryListBox DirectoryListBox1;
  TLabel Label3;
  TDriveComboBox DriveComboBox1;
  TButton BitBtn1;
  TButton BitBtn2;

  void FormShow();
  void DirectoryListBox1Change();
  void DirectoryListBox1DblClick(int index);
  // An entry selected without opening it: the path box shows its folder,
  // so the keyboard can pick one too.
  void DirectoryListBox1Select(int index);
  void DriveComboBox1Change();
  void BitBtn1Click() { ModalResult = mrOk; }
  void BitBtn2Click() { ModalResult = mrCancel; }

protected:
  void DoShow() override { FormShow(); }
};

}  // namespace wux
