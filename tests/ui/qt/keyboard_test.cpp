// The Qt window by keyboard alone, every key sent to the window that has
// the keyboard focus as a keyboard would: the focus on a page, Tab through
// and out of the memos, Enter and Esc, Space, the Alt letters, the arrows
// in radio groups and in Select Directory's folder list, and the focus mark.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <xcb/xcb.h>

#include "forms/main_setup.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "forms/wizard.h"
#include "platform/file_system.h"
#include "qt_run_fixture.h"

namespace wux::test {
namespace {

class QtKeyboardTest : public QtFrontEndTest {
protected:
  // The button bar, drawn: a focused button must show.
  static QImage Bar(const TForm& form) { return Widget<QWidget>(form, "Panel1")->grab().toImage(); }
};

// The whole run by keys: each step names the keys and what they must do.
TEST_F(QtKeyboardTest, EveryPageByKeyboard) {
  MakeInstallSet(host_, kInstallCfg);
  SetupApplication app(*front_, *front_);
  DrivenFrontEnd& f = *front_;

  // Warning page: the focus starts on Next and shows; Tab goes round
  // Next, the warning text and Cancel, and the bar shows which has it.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 0); },
      [&](TForm& w) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(qt::QtFrontEnd::WindowOf(w)));
        EXPECT_EQ(FocusedName(), "next");
        std::vector<QImage> seen{Bar(w)};
        for (const char* expected : {"Memo1", "cancel", "next"}) {
          PressKey(Qt::Key_Tab);
          EXPECT_EQ(FocusedName(), expected);
          seen.push_back(Bar(w));
        }
        EXPECT_NE(seen[0], seen[1]);
        EXPECT_NE(seen[1], seen[2]);
        EXPECT_NE(seen[2], seen[3]);
        EXPECT_EQ(seen[0], seen[3]);
        // Space presses the focused button: Next, not Cancel.
        PressKey(Qt::Key_Space);
      });
  // Licence: the focus in the text, so PgDn pages through it; Tab leaves
  // the editable text without typing into it, Ctrl+Tab types a tab.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 1); },
      [&](TForm& w) {
        EXPECT_EQ(FocusedName(), "Memo3");
        auto* memo = Widget<QPlainTextEdit>(w, "Memo3");
        const QString licence = memo->toPlainText();
        EXPECT_FALSE(memo->isReadOnly());
        for (const char* expected : {"decline", "accept", "cancel", "back", "Memo3"}) {
          PressKey(Qt::Key_Tab);
          EXPECT_EQ(FocusedName(), expected);
        }
        EXPECT_EQ(memo->toPlainText(), licence);
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedName(), "back");
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(FocusedName(), "Memo3");
        EXPECT_EQ(memo->toPlainText().count('\t'), 1);
        EXPECT_EQ(Widget<QPushButton>(w, "accept")->text(), Q("&Accept"));
        EXPECT_EQ(Widget<QPushButton>(w, "decline")->text(), Q("&Decline"));
        PressKey(Qt::Key_A, Qt::AltModifier);
      });
  // Destination: the focus on Next; Alt+R is Browse.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); },
      [&](TForm& w) {
        EXPECT_EQ(FocusedName(), "next");
        EXPECT_EQ(Widget<QPushButton>(w, "browse")->text(), Q("B&rowse"));
        PressKey(Qt::Key_R, Qt::AltModifier);
      });
  // Select Directory: OK has the focus; Tab reaches the list, where the
  // arrows move the location and Space opens a folder; Esc cancels.
  f.Then("Form3", [&](TForm& d) {
    EXPECT_EQ(FocusedName(), "BitBtn1");
    for (const char* expected : {"BitBtn2", "Memo1", "Edit1", "DirectoryListBox1"}) {
      PressKey(Qt::Key_Tab);
      EXPECT_EQ(FocusedName(), expected);
    }
    auto* list = Widget<QListWidget>(d, "DirectoryListBox1");
    auto* edit = Widget<QLineEdit>(d, "Edit1");
    ASSERT_EQ(list->item(1)->text(), Q("SETUP"));
    ASSERT_EQ(list->currentRow(), 1);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(edit->text(), Q("C:\\"));
    PressKey(Qt::Key_Down);
    EXPECT_EQ(edit->text(), Q("C:\\SETUP"));
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Space);
    EXPECT_EQ(static_cast<TForm3&>(d).DirectoryListBox1.Directory(), "C:\\");
    EXPECT_EQ(edit->text(), Q("C:\\"));
    PressKey(Qt::Key_Escape);
  });
  // Back on the destination, nothing asked; Browse again, a folder typed
  // into the path box, Enter (OK), and Yes to the question.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); },
      [&](TForm& w) {
        EXPECT_TRUE(boxes_->seen.empty());
        EXPECT_EQ(static_cast<TWUX&>(w).Label1.Caption, "C:\\Program Files\\Demo");
        PressKey(Qt::Key_R, Qt::AltModifier);
      });
  f.Then("Form3", [&](TForm&) {
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "Edit1");
    TypeText(Q("C:\\Apps\\Demo"));
    boxes_->answers.push_back("<Enter>");
    PressKey(Qt::Key_Return);
  });
  // After the box the keys reach the wizard again: Enter is Next.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2) && static_cast<TWUX&>(w).Label1.Caption == "C:\\Apps\\Demo"; },
      [&](TForm&) { PressKey(Qt::Key_Return); });
  // Folders: Tab from Next to the name (typed over), the list, the first
  // box (Space ticks it); Enter on a box is Next.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 3); },
      [&](TForm& w) {
        EXPECT_EQ(FocusedName(), "next");
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), "CreateFolder");
        Widget<QLineEdit>(w, "CreateFolder")->selectAll();
        TypeText(Q("Demo Tools"));
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), "CheckBox1");
        EXPECT_EQ(Widget<QCheckBox>(w, "CheckBox1")->text(), Q("Add Folder to &Start Menu"));
        PressKey(Qt::Key_Space);
        PressKey(Qt::Key_Return);
      });
  // Install type: Shift+Tab from Next reaches the group at its checked
  // button; Up selects the other; Enter is Next.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 4); },
      [&](TForm& w) {
        for (const char* expected : {"back", "cancel", "min"}) {
          PressKey(Qt::Key_Tab, Qt::ShiftModifier);
          EXPECT_EQ(FocusedName(), expected);
        }
        PressKey(Qt::Key_Up);
        EXPECT_EQ(FocusedName(), "full");
        EXPECT_TRUE(static_cast<TWUX&>(w).full.Checked);
        EXPECT_TRUE(Widget<QRadioButton>(w, "full")->isChecked());
        EXPECT_FALSE(Widget<QRadioButton>(w, "min")->isChecked());
        PressKey(Qt::Key_Return);
      });
  // Ready: the focus on Install; Tab to the group (the checked restart
  // choice), Up to "Return to Windows" (Launch is grey), Tab into the
  // summary and out of it; Enter on the focused Back goes back.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 5); },
      [&](TForm& w) {
        EXPECT_EQ(FocusedName(), "install");
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), "reboot");
        PressKey(Qt::Key_Up);
        EXPECT_EQ(FocusedName(), "RadioButton2");
        EXPECT_TRUE(static_cast<TWUX&>(w).RadioButton2.Checked);
        const QString summary = Widget<QPlainTextEdit>(w, "Memo4")->toPlainText();
        for (const char* expected : {"Memo4", "cancel", "back"}) {
          PressKey(Qt::Key_Tab);
          EXPECT_EQ(FocusedName(), expected);
        }
        EXPECT_EQ(Widget<QPlainTextEdit>(w, "Memo4")->toPlainText(), summary);
        PressKey(Qt::Key_Return);
      });
  // Back keeps the focus; Alt+N, then Alt+I installs.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 4); },
      [&](TForm&) {
        EXPECT_EQ(FocusedName(), "back");
        PressKey(Qt::Key_N, Qt::AltModifier);
      });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 5); }, [&](TForm&) { PressKey(Qt::Key_I, Qt::AltModifier); });

  app.Run();

  EXPECT_FALSE(f.TimedOut());
  EXPECT_EQ(f.Pending(), 0u);
  EXPECT_EQ(boxes_->Texts(), std::vector<std::string>{"Create New Directory for Installation [C:\\Apps\\Demo] ?"});
  EXPECT_EQ(boxes_->unexpected, 0);
  const TWUX& wizard = app.WUX();
  EXPECT_TRUE(wizard.InstallFinished);
  EXPECT_EQ(wizard.CreateFolder.Text, "Demo Tools");
  EXPECT_TRUE(wizard.CheckBox1.Checked);
  EXPECT_TRUE(wizard.full.Checked);
  EXPECT_TRUE(wizard.RadioButton2.Checked);
  EXPECT_TRUE(fs::FileExists("C:\\Apps\\Demo\\readme.txt"));
}

// Esc is Cancel on every page, also with the focus in a memo.
TEST_F(QtKeyboardTest, EscCancelsFromTheLicenceText) {
  MakeInstallSet(host_, kInstallCfg);
  SetupApplication app(*front_, *front_);
  front_->Then(
      "WUX", [](TForm& w) { return OnPage(w, 0); }, [](TForm&) { PressKey(Qt::Key_Return); });
  front_->Then(
      "WUX", [](TForm& w) { return OnPage(w, 1); },
      [&](TForm&) {
        EXPECT_EQ(FocusedName(), "Memo3");
        PressKey(Qt::Key_Escape);
      });

  app.Run();

  EXPECT_FALSE(front_->TimedOut());
  EXPECT_EQ(front_->Pending(), 0u);
  EXPECT_EQ(front_->activeForms, (std::vector<std::string>{"MainSetup", "Unzip", "WUX"}));
  EXPECT_FALSE(app.WUX().InstallStarted);
  EXPECT_FALSE(app.WUX().reboot.Checked);
  EXPECT_FALSE(fs::FileExists("C:\\Program Files\\Demo\\readme.txt"));
}

// The window the X server sends the keys to (not only the one Qt thinks
// active); 0 off X.
xcb_window_t XFocus() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return 0;
  xcb_connection_t* connection = x11->connection();
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const xcb_window_t focus = reply ? reply->focus : 0;
  std::free(reply);
  return focus;
}

// On a bare X server nobody but the program gives a window the focus: when
// a message box or Select Directory closes, the wizard must take it back.
TEST_F(QtKeyboardTest, XFocusReturnsToTheWizardAfterABox) {
  if (QGuiApplication::platformName() != Q("xcb")) GTEST_SKIP() << "needs an X server";
  MakeInstallSet(host_, kInstallCfg);
  SetupApplication app(*front_, *front_);
  const auto wizardHasXFocus = [&app] {
    const auto window = static_cast<xcb_window_t>(qt::QtFrontEnd::WindowOf(app.WUX())->winId());
    return QTest::qWaitFor([window] { return XFocus() == window; }, 1000);
  };
  front_->Then(
      "WUX", [](TForm& w) { return OnPage(w, 0); },
      [&](TForm&) {
        ASSERT_TRUE(wizardHasXFocus());
        boxes_->answers.push_back("<Enter>");
        front_->ShowMessage("A box over the wizard.");
        EXPECT_TRUE(wizardHasXFocus()) << "after a message box";
        PressKey(Qt::Key_Return);
      });
  front_->Then(
      "WUX", [](TForm& w) { return OnPage(w, 1); }, [&](TForm&) { PressKey(Qt::Key_A, Qt::AltModifier); });
  front_->Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); }, [&](TForm&) { PressKey(Qt::Key_R, Qt::AltModifier); });
  // Select Directory with a new folder, then the question box over the
  // wizard: Select Directory belongs to the main screen, which would get
  // the focus back first.
  front_->Then("Form3", [&](TForm&) {
    for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Tab);
    TypeText(Q("C:\\Other"));
    boxes_->answers.push_back("<Enter>");
    PressKey(Qt::Key_Return);
  });
  front_->Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); },
      [&](TForm& w) {
        EXPECT_EQ(static_cast<TWUX&>(w).Label1.Caption, "C:\\Other");
        EXPECT_TRUE(wizardHasXFocus()) << "after Select Directory and its question";
        PressKey(Qt::Key_Escape);
      });

  app.Run();

  EXPECT_FALSE(front_->TimedOut());
  EXPECT_EQ(front_->Pending(), 0u);
}

// Accessibility tools see the install-type and finish choices as radio
// buttons, each group with one checked.
TEST_F(QtKeyboardTest, RadioButtonsAreRadioButtonsToAccessibilityTools) {
  SetupApplication app(*front_, *front_);
  app.CreateForms();
  for (const char* name : {"full", "min", "RadioButton1", "RadioButton2", "reboot"}) {
    auto* radio = Widget<QRadioButton>(app.WUX(), name);
    ASSERT_NE(radio, nullptr) << name;
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(radio);
    ASSERT_NE(shown, nullptr) << name;
    EXPECT_EQ(shown->role(), QAccessible::RadioButton) << name;
  }
}

}  // namespace
}  // namespace wux::test
