// The keyboard of the wizard and of Select Directory as both toolkits read
// it: accelerators that never clash on a page, the captions that show them,
// Tab order, the default and cancel buttons, where the focus goes when a
// page shows, and the arrow keys in radio groups.

#include "forms/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "forms/forms_fixture.h"
#include "platform/file_system.h"

namespace wux::test {
namespace {

class KeyboardTest : public FormsTest {
protected:
  // The wizard shown as the run shows it, on a set with a licence, a
  // program folder, the workstation question and a program to launch, so
  // that every page applies.
  TWUX& ShowWizard(const std::string& extraMain = "") {
    WriteConfig(
        "[Setup - Main]\r\nInstall Dir=Demo\r\nFolder=Demo\r\nWork Station Prompt=1\r\n"
        "Launch=<INSTALLDIR>\\demo.exe\r\n" +
        extraMain);
    TMainSetup& main = App().MainSetup();
    main.FormShow();
    fs::ForceDirectories(main.TempDir);
    host.WriteFile(main.TempDir + "\\license.txt", kLicence);
    TWUX& w = App().WUX();
    w.FormShow();
    return w;
  }
};

// Every letter is pressed by Alt on one control only, on every page; the
// captions of the form that mark a letter agree with the description.
TEST_F(KeyboardTest, AcceleratorsAreUniqueOnEveryPageAndAgreeWithTheCaptions) {
  TWUX& w = App().WUX();
  const WizardKeyboard keys(w);
  for (int page = 0; page < TWUX::kPageCount; ++page) {
    std::map<char, const TControl*> seen;
    for (const FormKeyboard::Stop& stop : keys.TabOrder()) {
      if (stop.accelerator == 0 || (stop.page != page && stop.page != -1)) continue;
      EXPECT_TRUE(seen.emplace(stop.accelerator, stop.control).second)
          << "page " << page << ": " << stop.accelerator << " twice";
    }
  }
  const std::pair<const TButton*, char> marked[] = {
      {&w.cancel, 'C'}, {&w.back, 'B'}, {&w.next, 'N'}, {&w.install, 'I'}};
  for (const auto& [button, letter] : marked) {
    EXPECT_EQ(keys.Accelerator(*button), letter) << button->Caption;
    EXPECT_EQ(keys.Caption(*button, button->Caption), button->Caption);
  }
  const TForm3& d = App().Form3();
  const SelectDirectoryKeyboard dialogKeys(d);
  EXPECT_EQ(dialogKeys.Caption(d.BitBtn1, d.BitBtn1.Caption), "&OK");
  EXPECT_EQ(dialogKeys.Accelerator(d.BitBtn1), 'O');
  EXPECT_EQ(dialogKeys.Accelerator(d.BitBtn2), 'C');
}

// The buttons, check boxes and radio buttons whose captions give no letter
// show the one they get.
TEST_F(KeyboardTest, CaptionsShowTheirLetter) {
  TWUX& w = App().WUX();
  const WizardKeyboard keys(w);
  const struct {
    const TControl* control;
    const std::string& caption;
    const char* shown;
  } cases[] = {
      {&w.accept, w.accept.Caption, "&Accept"},
      {&w.decline, w.decline.Caption, "&Decline"},
      {&w.browse, w.browse.Caption, "B&rowse"},
      {&w.CheckBox1, w.CheckBox1.Caption, "Add Folder to &Start Menu"},
      {&w.CheckBox2, w.CheckBox2.Caption, "Add Folder to &Desktop"},
      {&w.full, w.full.Caption, "&Full Install ( All Files will be installed )"},
      {&w.min, w.min.Caption, "&Only Files need to run from Network will be installed"},
      {&w.RadioButton1, w.RadioButton1.Caption, "&Launch Program after installed"},
      {&w.RadioButton2, w.RadioButton2.Caption, "&Return to Windows after installed"},
      {&w.reboot, w.reboot.Caption, "Re Boot &Windows After installed"},
  };
  for (const auto& c : cases) EXPECT_EQ(keys.Caption(*c.control, c.caption), c.shown);
  // Memos and the folder list have no caption and no letter.
  EXPECT_EQ(keys.Accelerator(w.Memo3), 0);
  EXPECT_EQ(keys.Caption(w.Memo3, "text"), "text");
}

// Page by page: where the focus lands when the page shows, what Enter and
// Esc press, and the ring Tab walks.
TEST_F(KeyboardTest, EachPageOfTheWizard) {
  TWUX& w = ShowWizard();
  const WizardKeyboard keys(w);
  struct Expected {
    int page;
    const TControl* focus;
    const TButton* enter;
    std::vector<const TControl*> ring;  // Tab from the focus, once round
  };
  const Expected pages[] = {
      {0, &w.next, &w.next, {&w.next, &w.Memo1, &w.cancel}},
      {1, &w.Memo3, nullptr, {&w.Memo3, &w.decline, &w.accept, &w.cancel, &w.back}},
      {2, &w.next, &w.next, {&w.next, &w.Memo2, &w.browse, &w.cancel, &w.back}},
      {3, &w.next, &w.next, {&w.next, &w.CreateFolder, &w.Folders, &w.CheckBox1, &w.CheckBox2, &w.cancel, &w.back}},
      {4, &w.next, &w.next, {&w.next, &w.min, &w.cancel, &w.back}},
      {5, &w.install, &w.install, {&w.install, &w.RadioButton1, &w.Memo4, &w.cancel, &w.back}},
  };
  for (const Expected& e : pages) {
    SCOPED_TRACE("page " + std::to_string(e.page));
    ASSERT_EQ(w.Notebook1.PageIndex, e.page);
    EXPECT_EQ(keys.Section(), e.page);
    EXPECT_EQ(keys.FocusTarget(nullptr, true), e.focus);
    EXPECT_EQ(keys.DefaultButton(), e.enter);
    EXPECT_EQ(keys.CancelButton(), &w.cancel);
    std::vector<const TControl*> ring{e.focus};
    for (const TControl* at = keys.NextTabStop(e.focus, 1); at && at != e.focus && ring.size() < 20;
         at = keys.NextTabStop(at, 1))
      ring.push_back(at);
    EXPECT_EQ(ring, e.ring);
    // Shift+Tab walks the same ring the other way.
    EXPECT_EQ(keys.NextTabStop(e.focus, -1), e.ring.back());
    if (e.page == 1)
      w.acceptClick();
    else if (e.page < 5)
      w.nextClick();
  }
  // The install run: no bar, nothing takes the focus, Enter and Esc press nothing.
  w.Panel1.Visible = false;  // as the install run hides the bar
  w.ShowPage(6);
  EXPECT_EQ(keys.FocusTarget(&w.install, true), nullptr);
  EXPECT_EQ(keys.FocusTarget(nullptr, false), nullptr);
  EXPECT_EQ(keys.DefaultButton(), nullptr);
  EXPECT_EQ(keys.CancelButton(), nullptr);
  EXPECT_EQ(keys.NextTabStop(nullptr, 1), nullptr);
}

// A control keeps the focus while it is usable; when it is hidden or
// disabled, or its page goes, the focus moves to a control that is shown.
TEST_F(KeyboardTest, FocusMovesOffWhatGoes) {
  TWUX& w = ShowWizard();
  const WizardKeyboard keys(w);
  const struct {
    const char* what;
    std::function<void()> act;
    const TControl* focused;
    bool newPage;
    const TControl* expected;
  } cases[] = {
      // Alt+N from the warning page: Next goes grey on the licence page.
      {"next disabled on the licence page", [&] { w.nextClick(); }, &w.next, true, &w.Memo3},
      {"a page control keeps the focus", [] {}, &w.accept, false, &w.accept},
      // Accept pressed by keyboard: its page goes.
      {"accept's page goes", [&] { w.acceptClick(); }, &w.accept, true, &w.next},
      {"a bar button stays focused on the new page", [&] { w.nextClick(); }, &w.next, true, &w.next},
      {"back stays focused", [&] { w.backClick(); }, &w.back, true, &w.back},
      {"a control of another page", [] {}, &w.CheckBox1, false, &w.next},
      {"no control focused", [] {}, nullptr, false, &w.next},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(keys.FocusTarget(c.focused, c.newPage), c.expected) << c.what;
  }
}

// A view asks after every change; the page counts as new when it differs
// from the one asked about last, or when the form shows again.
TEST_F(KeyboardTest, NextFocusRemembersThePage) {
  TWUX& w = ShowWizard();
  WizardKeyboard keys(w);
  EXPECT_EQ(keys.NextFocus(&w.cancel), &w.cancel);
  EXPECT_EQ(keys.NextFocus(&w.Memo1), &w.Memo1);
  w.nextClick();
  EXPECT_EQ(keys.NextFocus(&w.Memo1), &w.Memo3);
  EXPECT_EQ(keys.NextFocus(&w.decline), &w.decline);
  keys.ResetFocus();
  EXPECT_EQ(keys.NextFocus(&w.decline), &w.Memo3);
}

// Arrow keys go round the usable buttons of a radio group; only the
// checked one is a tab stop.
TEST_F(KeyboardTest, ArrowKeysInRadioGroups) {
  TWUX& w = ShowWizard();
  const WizardKeyboard keys(w);
  w.ShowPage(5);
  EXPECT_EQ(keys.ArrowTarget(w.RadioButton1, 1), &w.RadioButton2);
  EXPECT_EQ(keys.ArrowTarget(w.reboot, 1), &w.RadioButton1);
  EXPECT_EQ(keys.ArrowTarget(w.RadioButton1, -1), &w.reboot);
  EXPECT_EQ(keys.ArrowTarget(w.Memo4, 1), nullptr);
  EXPECT_TRUE(keys.TabStop(w.RadioButton1));
  EXPECT_FALSE(keys.TabStop(w.RadioButton2));
  // Without a program to launch and without the restart choice, only
  // "Return to Windows" is left: the arrows find nothing else.
  w.RadioButton1.Enabled = false;
  w.reboot.Visible = false;
  w.RadioButton2.Check();
  EXPECT_EQ(keys.ArrowTarget(w.RadioButton2, 1), nullptr);
  EXPECT_TRUE(keys.TabStop(w.RadioButton2));
  // A group with nothing checked is entered at its first usable button.
  w.RadioButton2.Checked = false;
  EXPECT_TRUE(keys.TabStop(w.RadioButton2));
  // Radio buttons of a page not shown are no stops.
  w.ShowPage(4);
  EXPECT_FALSE(keys.TabStop(w.RadioButton2));
  EXPECT_EQ(keys.ArrowTarget(w.full, 1), &w.min);
  EXPECT_EQ(keys.ControlFor('o'), &w.min);
  EXPECT_EQ(keys.ControlFor('r'), nullptr);  // Return to Windows is on the Ready page
}

TEST_F(KeyboardTest, SelectDirectory) {
  TForm3& d = App().Form3();
  const SelectDirectoryKeyboard keys(d);
  EXPECT_EQ(keys.FocusTarget(nullptr, true), &d.BitBtn1);
  EXPECT_EQ(keys.DefaultButton(), &d.BitBtn1);
  EXPECT_EQ(keys.CancelButton(), &d.BitBtn2);
  EXPECT_EQ(keys.NextTabStop(&d.BitBtn2, 1), &d.Memo1);
  EXPECT_EQ(keys.NextTabStop(&d.Memo1, 1), &d.Edit1);
  EXPECT_EQ(keys.NextTabStop(&d.Edit1, 1), &d.DirectoryListBox1);
  EXPECT_EQ(keys.NextTabStop(&d.DirectoryListBox1, 1), &d.DriveComboBox1);
  EXPECT_EQ(keys.ControlFor('c'), &d.BitBtn2);
}

}  // namespace
}  // namespace wux::test
