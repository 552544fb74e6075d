#include "forms/select_directory.h"

#include "platform/file_system.h"

namespace wux {

TForm3::TForm3(SetupApplication& app) : TForm(app, "Form3") {
  Caption = "Select Directory";
  BorderStyle = TBorderStyle::bsDialog;
  StayOnTop = true;
  SetClientSize(238, 296);

  GroupBox1.SetBounds(4, 2, 230, 112);
  Memo1.SetBounds(6, 12, 218, 96);
  Memo1.Lines = {"Double click on directory to open folder or type ", "directory location in box bellow.", "",
                 "if directory does not exists it will automaticaly be", "created."};
  Memo1.Border = false;
  Memo1.ReadOnly = true;
  Memo1.Color = clBtnFace;

  Label1.Caption = "File Location";
  Label1.SetBounds(6, 118, 60, 13);
  Edit1.SetBounds(6, 132, 226, 21);
  Label2.Caption = "Directories";
  Label2.SetBounds(6, 158, 55, 13);
  DirectoryListBox1.SetBounds(6, 172, 226, 62);
  DirectoryListBox1.ItemHeight = 16;
  Label3.Caption = "Drives:";
  Label3.SetBounds(6, 242, 33, 13);
  DriveComboBox1.SetBounds(44, 238, 188, 19);

  BitBtn1.Caption = "&OK";
  BitBtn1.Default = true;
  BitBtn1.SetBounds(76, 266, 75, 25);
  BitBtn2.Caption = "&Cancel";
  BitBtn2.Cancel = true;
  BitBtn2.SetBounds(157, 266, 75, 25);

  DriveComboBox1.Fill();
  try {
    DirectoryListBox1.SetDirectory(fs::GetCurrentDir());
  } catch (const std::exception&) {
    // The list stays empty until a folder opens.
  }
  DriveComboBox1.Drive = DirectoryListBox1.Drive();
  DirectoryListBox1.OnChange = [this] { DirectoryListBox1Change(); };
  DriveComboBox1.OnChange = [this] { DriveComboBox1Change(); };
}

void TForm3::FormShow() {
  // The list opens at the folder, but the text stays as it was written:
  // OK without a change must not read as a new folder.
  const std::string written = Edit1.Text;
  try {
    DirectoryListBox1.SetDirectory(Edit1.Text);
  } catch (const std::exception&) {
    // A folder that does not exist (yet), an empty drive, a malformed path:
    // the list stays where it was.
  }
  Edit1.Text = written;
}

void TForm3::DirectoryListBox1Change() {
  Edit1.SetText(DirectoryListBox1.Directory());
  DriveComboBox1.Drive = DirectoryListBox1.Drive();
}

void TForm3::DirectoryListBox1DblClick(int index) { DirectoryListBox1.OpenItem(index); }

void TForm3::DirectoryListBox1Select(int index) {
  if (index >= 0 && index < static_cast<int>(DirectoryListBox1.Items().size()))
    Edit1.Text = DirectoryListBox1.ItemPath(index);
}

void TForm3::DriveComboBox1Change() { DirectoryListBox1.SetDrive(DriveComboBox1.Drive); }

}  // namespace wux
