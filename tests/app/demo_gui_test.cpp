// The demo package installed through the Qt front end on the offscreen
// platform, by clicks on the real widgets from the first screen to the end,
// and once more by the keyboard alone: the same result as the unattended
// install. The screenshots of the main
// screen, the preparation window, Select Directory and every wizard page go to
// <build>/screenshots/demo (docs/screenshots holds a copy).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <set>

#include "app/demo_install.h"
#include "forms/main_setup.h"
#include "forms/setup_application.h"
#include "forms/unzip.h"
#include "forms/wizard.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/restart.h"
#include "platform/shell_launch.h"
#include "ui/qt/qt_test_support.h"

namespace wux::test {
namespace {

void Click(const TForm& form, const char* name) {
  auto* button = Widget<QAbstractButton>(form, name);
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ShootPage(const TWUX& wizard) {
  const int page = wizard.Notebook1.PageIndex;
  Screenshot(qt::QtFrontEnd::WindowOf(wizard),
             "wizard_" + std::to_string(page) + "_" + wizard.Notebook1.Pages.at(static_cast<size_t>(page)));
}

class DemoGuiTest : public ::testing::Test {
protected:
  DemoGuiTest() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    front_ = std::make_unique<DrivenFrontEnd>(argc_, argv_);
    boxes_ = std::make_unique<BoxAnswerer>();
    savedRestart_ = ExchangeRestartService(std::make_unique<RecordingRestartService>(restarts_));
  }
  ~DemoGuiTest() override { ExchangeRestartService(std::move(savedRestart_)); }

  TempHost host_;
  int argc_ = 1;
  char name_[9] = "app_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<DrivenFrontEnd> front_;
  std::unique_ptr<BoxAnswerer> boxes_;
  std::shared_ptr<std::vector<uint32_t>> restarts_ = std::make_shared<std::vector<uint32_t>>();
  std::unique_ptr<RestartService> savedRestart_;
  ScopedRecordingLauncher launcher_;
};

TEST_F(DemoGuiTest, WholeRunInTheWindowInstallsTheDemo) {
  // The set on drive D:, as on a CD, started from there.
  TempFolder cd("wux-demo-cd");
  CopyDemoSet(cd.HostPath());
  Host().drives['D'] = cd.HostPath();
  ASSERT_TRUE(fs::SetCurrentDir("D:\\"));
  SetupApplication app(*front_, *front_);
  DrivenFrontEnd& f = *front_;
  std::set<std::string> shots;
  const auto shootOnce = [&](const std::string& name, QWidget* window) {
    if (window && shots.insert(name).second) Screenshot(window, name);
  };

  // The preparation window while it expands the large media files; then the
  // install page while the files are copied.
  f.onProcessMessages = [&] {
    if (TUnzip* unzip = app.Unzip(); unzip && unzip->Visible() && unzip->Label2.Caption == "intro.dat")
      shootOnce("preparation", qt::QtFrontEnd::WindowOf(*unzip));
    TWUX& wizard = app.WUX();
    if (wizard.Visible() && wizard.Notebook1.PageIndex == 6 && wizard.ProgressBar1.Position >= 6)
      shootOnce("wizard_6_install", qt::QtFrontEnd::WindowOf(wizard));
  };
  // Warning page, with the main screen behind it showing the package's picture.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 0); },
      [&](TForm& w) {
        const TMainSetup& main = app.MainSetup();
        EXPECT_TRUE(main.bitmapscreen.Visible);
        EXPECT_EQ(main.Setup_Header.Caption, "WUX Demo Package");
        auto* header = Widget<QWidget>(main, "Setup_Header");
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->isVisible());
        Screenshot(qt::QtFrontEnd::WindowOf(main), "main_screen");
        ShootPage(static_cast<TWUX&>(w));
        Click(w, "next");
      });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 1); },
      [&](TForm& w) {
        EXPECT_EQ(Widget<QPlainTextEdit>(w, "Memo3")->toPlainText().split('\n').first().toStdString(),
                  "WUX DEMO PACKAGE - LICENCE AGREEMENT");
        ShootPage(static_cast<TWUX&>(w));
        Click(w, "accept");
      });
  // Destination: Browse, and OK in Select Directory keeps the preset without
  // a question.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); },
      [&](TForm& w) {
        EXPECT_EQ(Widget<QLabel>(w, "Label1")->text().toStdString(), "C:\\Program Files\\WUX Demo");
        ShootPage(static_cast<TWUX&>(w));
        Click(w, "browse");
      });
  f.Then("Form3", [&](TForm& d) {
    QWidget* window = qt::QtFrontEnd::WindowOf(d);
    EXPECT_EQ(Widget<QLineEdit>(d, "Edit1")->text().toStdString(), "C:\\Program Files\\WUX Demo");
    Screenshot(window, "select_directory");
    QTest::keyClick(Widget<QLineEdit>(d, "Edit1"), Qt::Key_Return);  // OK is the default button
  });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); }, [&](TForm& w) { Click(w, "next"); });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 3); },
      [&](TForm& w) {
        EXPECT_EQ(Widget<QLineEdit>(w, "CreateFolder")->text().toStdString(), "WUX Demo");
        ShootPage(static_cast<TWUX&>(w));
        Click(w, "next");
      });
  // The set presets the network install; the full one is picked.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 4); },
      [&](TForm& w) {
        EXPECT_TRUE(Widget<QRadioButton>(w, "min")->isChecked());
        Click(w, "full");
        ShootPage(static_cast<TWUX&>(w));
        Click(w, "next");
      });
  // The launch preset; "Return to Windows" is picked so that nothing starts.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 5); },
      [&](TForm& w) {
        EXPECT_TRUE(Widget<QRadioButton>(w, "RadioButton1")->isChecked());
        Click(w, "RadioButton2");
        ShootPage(static_cast<TWUX&>(w));
        boxes_->answers = {"&Yes", "&Yes", "&Yes"};
        Click(w, "install");
      });

  app.Run();

  EXPECT_FALSE(f.TimedOut());
  EXPECT_EQ(f.Pending(), 0u);
  EXPECT_EQ(boxes_->Texts(), (std::vector<std::string>{"Add WUX Demo to Desktop?", "Add WUX Demo to Start Menu?",
                                                       "Add Read Me to Desktop?"}));
  EXPECT_EQ(f.activeForms, (std::vector<std::string>{"MainSetup", "Unzip", "WUX", "Form3", "WUX"}));
  EXPECT_EQ(boxes_->unexpected, 0);
  EXPECT_TRUE(app.WUX().InstallFinished);
  EXPECT_TRUE(launcher_.Requests().empty());
  EXPECT_TRUE(restarts_->empty());
  EXPECT_EQ(shots, (std::set<std::string>{"preparation", "wizard_6_install"}));
  ExpectDemoInstalled(host_, {});
}

// No mouse: Tab, Shift+Tab, Space, Enter, the arrows, Alt+letters and Esc,
// each sent to the window that has the keyboard focus. Run on a bare X
// server too (no window manager), where a key goes nowhere once the focus
// is lost, e.g. when a message box closes.
TEST_F(DemoGuiTest, KeyboardOnlyRunInstallsTheDemo) {
  TempFolder cd("wux-demo-cd");
  CopyDemoSet(cd.HostPath());
  Host().drives['D'] = cd.HostPath();
  ASSERT_TRUE(fs::SetCurrentDir("D:\\"));
  SetupApplication app(*front_, *front_);
  DrivenFrontEnd& f = *front_;

  // Warning page: Space on the focused Next.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 0); },
      [&](TForm&) {
        EXPECT_EQ(FocusedName(), "next");
        PressKey(Qt::Key_Space);
      });
  // Licence: the focus in the text; PgDn pages through it, Alt+A accepts.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 1); },
      [&](TForm&) {
        EXPECT_EQ(FocusedName(), "Memo3");
        PressKey(Qt::Key_PageDown);
        PressKey(Qt::Key_A, Qt::AltModifier);
      });
  // Destination: Alt+R opens Select Directory, Esc leaves it unchanged.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); }, [&](TForm&) { PressKey(Qt::Key_R, Qt::AltModifier); });
  f.Then("Form3", [&](TForm&) { PressKey(Qt::Key_Escape); });
  // Again, with a new folder typed into the path box, Enter for OK and
  // Enter for Yes in the question box.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); }, [&](TForm&) { PressKey(Qt::Key_R, Qt::AltModifier); });
  f.Then("Form3", [&](TForm&) {
    for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "Edit1");
    TypeText(QString::fromLatin1("C:\\Apps\\WUX Demo"));
    boxes_->answers.push_back("<Enter>");
    PressKey(Qt::Key_Return);
  });
  // After the question box the keys reach the wizard again: Enter is Next.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2) && static_cast<TWUX&>(w).Label1.Caption == "C:\\Apps\\WUX Demo"; },
      [&](TForm&) { PressKey(Qt::Key_Return); });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 3); }, [&](TForm&) { PressKey(Qt::Key_Return); });
  // Install type: the network preset; Shift+Tab to the group, Up for Full.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 4); },
      [&](TForm&) {
        for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedName(), "min");
        PressKey(Qt::Key_Up);
        PressKey(Qt::Key_Return);
      });
  // Ready: Tab to the launch preset, Down to "Return to Windows", Enter
  // presses Install; the shortcut questions are answered with Enter.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 5); },
      [&](TForm&) {
        EXPECT_EQ(FocusedName(), "install");
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), "RadioButton1");
        PressKey(Qt::Key_Down);
        EXPECT_EQ(FocusedName(), "RadioButton2");
        boxes_->answers = {"<Enter>", "<Enter>", "<Enter>"};
        PressKey(Qt::Key_Return);
      });

  app.Run();

  EXPECT_FALSE(f.TimedOut());
  EXPECT_EQ(f.Pending(), 0u);
  EXPECT_EQ(boxes_->Texts(), (std::vector<std::string>{"Create New Directory for Installation [C:\\Apps\\WUX Demo] ?",
                                                       "Add WUX Demo to Desktop?", "Add WUX Demo to Start Menu?",
                                                       "Add Read Me to Desktop?"}));
  EXPECT_EQ(boxes_->unexpected, 0);
  EXPECT_TRUE(app.WUX().InstallFinished);
  EXPECT_TRUE(launcher_.Requests().empty());
  EXPECT_TRUE(restarts_->empty());
  DemoChoices choices;
  choices.dest = "C:\\Apps\\WUX Demo";
  ExpectDemoInstalled(host_, choices);
}

}  // namespace
}  // namespace wux::test
