// The Select Directory dialog behind the wizard's Browse button.

#include <gtest/gtest.h>

#include "forms/forms_fixture.h"
#include "platform/file_system.h"

namespace wux::test {
namespace {

class SelectDirectoryTest : public FormsTest {
protected:
  // Maps drive D to a host folder holding GAMES and TOOLS, so the dialog can switch drives and
  // list real subfolders.
  SelectDirectoryTest() {
    fs::ForceDirectories("C:\\DRIVE_D\\GAMES");
    fs::ForceDirectories("C:\\DRIVE_D\\TOOLS");
    Host().drives['D'] = host.Host("C:\\DRIVE_D");
  }
  // The wizard's destination label is what Browse opens the dialog with and what OK may replace.
  TWUX& Wizard(const std::string& destination) {
    TWUX& w = App().WUX();
    w.Label1.Caption = destination;
    return w;
  }
  // Returns -1 when no entry of the folder list has that name.
  static int IndexOf(const TForm3& f, const std::string& name) {
    const auto& items = f.DirectoryListBox1.Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Name == name) return static_cast<int>(i);
    return -1;
  }
  // Three steps, each run at the dialog's next wait for input: switch to D, open GAMES, then check
  // the path box and press OK.
  void PickGamesOnD() {
    front.Then<TForm3>([](TForm3& f) { f.DriveComboBox1.SetDrive('D'); });
    front.Then<TForm3>([](TForm3& f) { f.DirectoryListBox1DblClick(IndexOf(f, "GAMES")); });
    front.Then<TForm3>([](TForm3& f) {
      EXPECT_EQ(f.Edit1.Text, "D:\\GAMES");
      f.BitBtn1Click();
    });
  }
};

// Design values of the dialog. The drive list is whatever drives the fixture's host provides.
TEST_F(SelectDirectoryTest, DialogAsDesigned) {
  const TForm3& f = App().Form3();
  EXPECT_EQ(f.Caption, "Select Directory");
  EXPECT_EQ(f.ClientWidth, 238);
  EXPECT_EQ(f.ClientHeight, 296);
  EXPECT_TRUE(f.StayOnTop);
  EXPECT_EQ(f.Memo1.Lines, (std::vector<std::string>{
                               "Double click on directory to open folder or type ", "directory location in box bellow.",
                               "", "if directory does not exists it will automaticaly be", "created."}));
  EXPECT_EQ(f.Label1.Caption, "File Location");
  EXPECT_EQ(f.Label2.Caption, "Directories");
  EXPECT_EQ(f.Label3.Caption, "Drives:");
  EXPECT_EQ(f.BitBtn1.Caption, "&OK");
  EXPECT_TRUE(f.BitBtn1.Default);
  EXPECT_EQ(f.BitBtn2.Caption, "&Cancel");
  EXPECT_EQ(f.DirectoryListBox1.ItemHeight, 16);
  EXPECT_EQ(f.DriveComboBox1.Drives, (std::vector<char>{'C', 'D', 'Z'}));
}

// browseClick runs the dialog modally, and the one step presses OK there; Pending of 0 shows the
// dialog really took input.
TEST_F(SelectDirectoryTest, OkWithoutChangesAsksNothing) {
  TWUX& w = Wizard("C:\\Program Files\\Demo");
  front.Then<TForm3>([](TForm3& f) { f.BitBtn1Click(); });
  w.browseClick();
  EXPECT_TRUE(ui.Prompts().empty());
  EXPECT_EQ(w.Label1.Caption, "C:\\Program Files\\Demo");
  EXPECT_EQ(front.Pending(), 0u);
}

// The list opens at the destination in the file system's spelling; the
// text keeps the destination's, so OK asks nothing.
TEST_F(SelectDirectoryTest, OkWithoutChangesAsksNothingWhateverTheFolder) {
  // Covers a missing folder, letter case that differs from the file system, a drive root and a
  // trailing backslash. The text stays as given each time, so OK finds no change.
  fs::ForceDirectories("C:\\Program Files\\Demo");
  for (const char* destination : {"C:\\Program Files\\Missing", "C:\\Program Files\\Demo", "c:\\PROGRAM FILES\\demo",
                                  "C:\\", "d:\\games", "D:\\GAMES\\"}) {
    SCOPED_TRACE(destination);
    TWUX& w = Wizard(destination);
    front.Then<TForm3>([](TForm3& f) { f.BitBtn1Click(); });
    w.browseClick();
    EXPECT_TRUE(ui.Prompts().empty());
    EXPECT_EQ(w.Label1.Caption, destination);
    EXPECT_EQ(front.Pending(), 0u);
  }
}

TEST_F(SelectDirectoryTest, PickedFolderConfirmedWithYes) {
  TWUX& w = Wizard("C:\\Program Files\\Demo");
  PickGamesOnD();
  // The yes answer is queued for the confirmation that OK raises after the folder changed.
  ui.Queue("yes");
  w.browseClick();
  ASSERT_EQ(ui.Prompts().size(), 1u);
  EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUi::Kind::Confirm);
  EXPECT_EQ(ui.Prompts()[0].text, "Create New Directory for Installation [D:\\GAMES] ?");
  EXPECT_EQ(w.Label1.Caption, "D:\\GAMES");
}

TEST_F(SelectDirectoryTest, PickedFolderRefusedWithNo) {
  TWUX& w = Wizard("C:\\Program Files\\Demo");
  PickGamesOnD();
  // Answering no keeps the old destination, though the question was still asked once.
  ui.Queue("no");
  w.browseClick();
  EXPECT_EQ(ui.Prompts().size(), 1u);
  EXPECT_EQ(w.Label1.Caption, "C:\\Program Files\\Demo");
}

// The path box is compared as text, so a change of letter case alone counts as a new folder and
// asks.
TEST_F(SelectDirectoryTest, SameFolderInOtherLetterCaseIsAChange) {
  TWUX& w = Wizard("C:\\Program Files\\Demo");
  front.Then<TForm3>([](TForm3& f) {
    f.Edit1.Text = "c:\\program files\\demo";
    f.BitBtn1Click();
  });
  ui.Queue("yes");
  w.browseClick();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Create New Directory for Installation [c:\\program files\\demo] ?"});
  EXPECT_EQ(w.Label1.Caption, "c:\\program files\\demo");
}

// A folder Windows would refuse is named with the reason instead of the
// question, and the destination stays.
TEST_F(SelectDirectoryTest, FoldersWindowsRefusesAreNamedWithTheReason) {
  // Each pair is the text typed and the message expected instead of the question. The empty text
  // is refused as not absolute.
  const std::pair<std::string, std::string> cases[] = {
      {"relative\\path",
       "Cannot install into \"relative\\path\": not an absolute path with a drive letter, such "
       "as C:\\Games."},
      {"", "Cannot install into \"\": not an absolute path with a drive letter, such as C:\\Games."},
      {"C:\\a?b", "Cannot install into \"C:\\a?b\": the character '?' is not allowed in a name."},
      {"C:\\CON\\x", "Cannot install into \"C:\\CON\\x\": \"CON\" is the name of a device in Windows."},
      {"C:\\Demo Punkt.",
       "Cannot install into \"C:\\Demo Punkt.\": the name ends in a dot, which Windows drops from names."},
  };
  for (const auto& [typed, message] : cases) {
    SCOPED_TRACE(typed);
    TWUX& w = Wizard("C:\\Program Files\\Demo");
    // Typed enters the text as keyboard input, unlike assigning Text; the capture copies the
    // string into the step.
    front.Then<TForm3>([typed = typed](TForm3& f) {
      f.Edit1.Typed(typed);
      f.BitBtn1Click();
    });
    // Counted from before, since prompts from earlier cases stay recorded.
    const size_t before = ui.Prompts().size();
    w.browseClick();
    ASSERT_EQ(ui.Prompts().size(), before + 1) << "a message and no question";
    EXPECT_EQ(ui.Prompts().back().kind, ScriptedUi::Kind::Message);
    EXPECT_EQ(ui.Prompts().back().text, message);
    EXPECT_EQ(w.Label1.Caption, "C:\\Program Files\\Demo");
  }
}

// What the code page cannot hold is refused as typed, not as the '?' that
// stands for it.
TEST_F(SelectDirectoryTest, TypedFolderTheCodePageCannotHoldIsRefused) {
  TWUX& w = Wizard("C:\\Program Files\\Demo");
  front.Then<TForm3>([](TForm3& f) {
    // Six characters outside CP1252: the message shows each as ? but names the first one by its
    // code point.
    f.Edit1.Typed("C:\\\u041d\u0430\u0431\u043e\u0440\u044b");
    f.BitBtn1Click();
  });
  w.browseClick();
  EXPECT_EQ(TextsOf(ui, ScriptedUi::Kind::Message),
            std::vector<std::string>{"Cannot install into \"C:\\??????\": the character U+041D is not in "
                                     "code page CP1252."});
  EXPECT_EQ(w.Label1.Caption, "C:\\Program Files\\Demo");
}

// The first Browse opens D:\GAMES and is cancelled. The second destination does not exist, so the
// list stays at the folder opened before while the path box shows the new destination; OK then
// asks nothing.
TEST_F(SelectDirectoryTest, MissingDestinationOpensAtThePreviousFolder) {
  TWUX& w = Wizard("D:\\GAMES");
  front.Then<TForm3>([](TForm3& f) {
    EXPECT_EQ(f.DirectoryListBox1.Directory(), "D:\\GAMES");
    f.BitBtn2Click();
  });
  w.browseClick();
  w.Label1.Caption = "C:\\Program Files\\New Folder";
  front.Then<TForm3>([](TForm3& f) {
    EXPECT_EQ(f.DirectoryListBox1.Directory(), "D:\\GAMES");
    EXPECT_EQ(f.Edit1.Text, "C:\\Program Files\\New Folder");
    f.BitBtn1Click();
  });
  w.browseClick();
  EXPECT_TRUE(ui.Prompts().empty());
  EXPECT_EQ(front.Pending(), 0u);
}

// Cancel and the close box both discard the typed D:\TOOLS, ask nothing and keep the destination.
TEST_F(SelectDirectoryTest, CancelAndCloseBoxAskNothing) {
  TWUX& w = Wizard("C:\\Program Files\\Demo");
  front.Then<TForm3>([](TForm3& f) {
    f.Edit1.Text = "D:\\TOOLS";
    f.BitBtn2Click();
  });
  w.browseClick();
  front.Then<TForm3>([](TForm3& f) {
    f.Edit1.Text = "D:\\TOOLS";
    f.CloseRequest();
  });
  w.browseClick();
  EXPECT_TRUE(ui.Prompts().empty());
  EXPECT_EQ(w.Label1.Caption, "C:\\Program Files\\Demo");
}

// The drive letter is upper-cased. The list holds the path, then the subfolders one level down,
// and a double-click opens an entry and writes its path to the box. Setting a missing folder
// throws EInOutError and leaves the list unchanged.
TEST_F(SelectDirectoryTest, FolderListShowsThePathAndTheSubFolders) {
  TForm3& f = App().Form3();
  f.DirectoryListBox1.SetDirectory("d:\\");
  ASSERT_EQ(f.DirectoryListBox1.Items().size(), 3u);
  EXPECT_EQ(f.DirectoryListBox1.Items()[0].Name, "D:\\");
  EXPECT_EQ(f.DirectoryListBox1.Items()[1].Name, "GAMES");
  EXPECT_EQ(f.DirectoryListBox1.Items()[1].Level, 1);
  f.DirectoryListBox1DblClick(2);
  EXPECT_EQ(f.Edit1.Text, "D:\\TOOLS");
  EXPECT_EQ(f.DirectoryListBox1.ItemPath(0), "D:\\");
  f.DirectoryListBox1DblClick(0);
  EXPECT_EQ(f.Edit1.Text, "D:\\");
  EXPECT_THROW(f.DirectoryListBox1.SetDirectory("D:\\NOWHERE"), EInOutError);
  EXPECT_EQ(f.DirectoryListBox1.Directory(), "D:\\");
}

// Selecting an entry (the arrow keys) puts its folder into the path box
// without opening it; an index outside the list changes nothing.
TEST_F(SelectDirectoryTest, SelectedEntryShowsInThePathBox) {
  // Selection changes only the path box; an index of 7 or -1 lies outside the list and leaves the
  // box as it was, and the opened folder stays GAMES.
  TForm3& f = App().Form3();
  f.DirectoryListBox1.SetDirectory("D:\\GAMES");
  for (const auto& [index, text] : std::vector<std::pair<int, std::string>>{
           {0, "D:\\"}, {1, "D:\\GAMES"}, {0, "D:\\"}, {7, "D:\\"}, {-1, "D:\\"}}) {
    f.DirectoryListBox1Select(index);
    EXPECT_EQ(f.Edit1.Text, text) << index;
  }
  EXPECT_EQ(f.DirectoryListBox1.Directory(), "D:\\GAMES");
}

}  // namespace
}  // namespace wux::test
