// The Qt front end on the offscreen platform: whole runs through the real
// widgets (the wizard from the warning page to Install, an abort during the
// preparation, the icon's double-click), the message boxes, and what only
// the widgets show: the gradient's bands, the accelerators, the Install
// button. Screenshots of the main screen and every page go to
// <build>/screenshots.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <cstdlib>
#include <set>

#include "forms/main_setup.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "forms/unzip.h"
#include "forms/wizard.h"
#include "platform/file_system.h"
#include "qt_run_fixture.h"
#include "qt_test_support.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_widgets.h"

namespace wux::test {
namespace {

void Click(const TForm& form, const char* name) {
  auto* button = Widget<QAbstractButton>(form, name);
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

// What every wizard page shows: the stack on the model's page, the bar's
// buttons as the model has them, and of the pages the user moves through
// only the Ready page with Install (the install page belongs to the run).
void CheckWizardPage(const TWUX& wizard, std::set<int>& shotPages) {
  const int page = wizard.Notebook1.PageIndex;
  auto* stack = Widget<QStackedWidget>(wizard, "Notebook1");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->currentIndex(), page);
  EXPECT_EQ(stack->currentWidget()->objectName().toStdString(), wizard.Notebook1.Pages.at(static_cast<size_t>(page)));
  auto* install = Widget<QPushButton>(wizard, "install");
  if (page < 6) {
    EXPECT_EQ(install->isVisible(), page == 5) << "page " << page;
  }
  EXPECT_EQ(install->isVisibleTo(install->parentWidget()), wizard.install.Visible) << "page " << page;
  EXPECT_EQ(Widget<QWidget>(wizard, "Panel1")->isVisible(), wizard.Panel1.Visible) << "page " << page;
  const std::pair<const char*, const TButton*> bar[] = {
      {"cancel", &wizard.cancel}, {"back", &wizard.back}, {"next", &wizard.next}};
  for (const auto& [name, button] : bar)
    EXPECT_EQ(Widget<QPushButton>(wizard, name)->isEnabled(), button->Enabled) << name << " on page " << page;
  if (shotPages.insert(page).second)
    Screenshot(qt::QtFrontEnd::WindowOf(wizard),
               "wizard_" + std::to_string(page) + "_" + wizard.Notebook1.Pages.at(static_cast<size_t>(page)));
}

QColor PixelColor(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }
QColor BandColor(const Rgb& rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

void CheckMainScreen(const TMainSetup& main) {
  QWidget* window = qt::QtFrontEnd::WindowOf(main);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  const QImage shot = Screenshot(window, "main_screen");
  const int h = shot.height();
  ASSERT_EQ(h, main.MainScreen.Height);
  // Top row: the start colour; bottom row: the end colour; a middle row the
  // colour of its band. Column near the right edge, clear of the icon.
  const int x = shot.width() - 4;
  const auto bands = GradientBands(main.MainScreen.StartColor, main.MainScreen.EndColor, h);
  EXPECT_EQ(PixelColor(shot, x, 0), QColor(0x80, 0, 0));
  EXPECT_EQ(PixelColor(shot, x, h - 1), QColor(0, 0x20, 0x40));
  for (const GradientBand& band : {bands[100], bands[200]})
    if (band.bottom > band.top) {
      EXPECT_EQ(PixelColor(shot, x, band.top), BandColor(band.color)) << "row " << band.top;
    }
  // The headers: configured text, white shadow under black text.
  auto* header = Widget<QWidget>(main, "Setup_Header");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->geometry(), QRect(8, 1, main.Setup_Header.Width, main.Setup_Header.Height));
  EXPECT_EQ(Widget<QWidget>(main, "Setup_Header2")->y(), main.Setup_Header.Top + main.Setup_Header.Height + 2);
  const QImage text = header->grab().toImage();
  bool black = false, white = false;
  for (int yy = 0; yy < text.height(); ++yy)
    for (int xx = 0; xx < text.width(); ++xx) {
      const QColor c(text.pixel(xx, yy));
      black = black || c == Qt::black;
      white = white || c == Qt::white;
    }
  EXPECT_TRUE(black && white);
  // The picture, on its raised panel, centred below the second header.
  auto* panel = Widget<QWidget>(main, "bitmapscreen");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->geometry(), QRect(main.MainScreen.Width / 2 - 35, main.Setup_Header2.Top + 30, 70, 50));
  auto* picture = Widget<qt::PictureBox>(main, "Image2");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Pixmap().size(), QSize(60, 40));
  EXPECT_EQ(picture->geometry(), QRect(5, 5, 60, 40));
}

TEST_F(QtFrontEndTest, WholeRunFromWarningPageToInstall) {
  MakeInstallSet(host_, kInstallCfg);
  SetupApplication app(*front_, *front_);
  std::set<int> shot;
  DrivenFrontEnd& f = *front_;

  // Warning page: the main screen behind with its picture; Alt+N is Next.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 0); },
      [&](TForm& w) {
        auto& wizard = static_cast<TWUX&>(w);
        CheckMainScreen(app.MainSetup());
        CheckWizardPage(wizard, shot);
        QWidget* window = qt::QtFrontEnd::WindowOf(wizard);
        EXPECT_EQ(window->windowTitle(), Q("WUX32 - Setup"));
        EXPECT_EQ(window->size(), QSize(433, 263));
        const std::pair<const char*, QKeySequence> accelerators[] = {{"cancel", QKeySequence(Qt::ALT | Qt::Key_C)},
                                                                     {"back", QKeySequence(Qt::ALT | Qt::Key_B)},
                                                                     {"next", QKeySequence(Qt::ALT | Qt::Key_N)},
                                                                     {"install", QKeySequence(Qt::ALT | Qt::Key_I)}};
        for (const auto& [name, keys] : accelerators)
          EXPECT_EQ(Widget<QPushButton>(wizard, name)->shortcut(), keys) << name;
        EXPECT_EQ(Widget<QPlainTextEdit>(wizard, "Memo1")->toPlainText().split('\n').first(),
                  Q("It is strongly recommended that you exit all windows programs"));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
      });
  // Licence: the text of license.txt, Next disabled until Accept.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 1); },
      [&](TForm& w) {
        CheckWizardPage(static_cast<TWUX&>(w), shot);
        EXPECT_FALSE(Widget<QPushButton>(w, "next")->isEnabled());
        EXPECT_EQ(Widget<QPlainTextEdit>(w, "Memo3")->toPlainText(),
                  Q("Demo licence.\nUse at your own risk.\nNo warranty."));
        Click(w, "accept");
      });
  // Destination: Browse opens Select Directory.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); },
      [&](TForm& w) {
        CheckWizardPage(static_cast<TWUX&>(w), shot);
        EXPECT_EQ(Widget<QLabel>(w, "Label1")->text(), Q("C:\\Program Files\\Demo"));
        Click(w, "browse");
      });
  // Select Directory: the destination does not exist yet, so the list stays
  // in the start folder and the path box keeps the text.
  f.Then("Form3", [&](TForm& d) {
    QWidget* window = qt::QtFrontEnd::WindowOf(d);
    EXPECT_EQ(window->windowTitle(), Q("Select Directory"));
    EXPECT_EQ(window->size(), QSize(238, 296));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->focusWidget(), Widget<QPushButton>(d, "BitBtn1"));
    EXPECT_EQ(Widget<QLineEdit>(d, "Edit1")->text(), Q("C:\\Program Files\\Demo"));
    auto* list = Widget<QListWidget>(d, "DirectoryListBox1");
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), Q("C:\\"));
    EXPECT_EQ(list->item(1)->text(), Q("SETUP"));
    Screenshot(window, "select_directory");
    // Double-click the root: the path box follows the list.
    QListWidgetItem* root = list->item(0);
    const QPoint at = list->visualItemRect(root).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  });
  f.Then("Form3", [&](TForm& d) {
    EXPECT_EQ(Widget<QLineEdit>(d, "Edit1")->text(), Q("C:\\"));
    EXPECT_GT(Widget<QListWidget>(d, "DirectoryListBox1")->findItems(Q("SETUP"), Qt::MatchExactly).size(), 0);
    auto* edit = Widget<QLineEdit>(d, "Edit1");
    edit->selectAll();
    QTest::keyClicks(edit, Q("C:\\Apps\\Demo"));
    boxes_->answers.push_back("&Yes");
    QTest::keyClick(edit, Qt::Key_Return);  // OK is the default button
  });
  // Back on the destination page with the new folder.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2) && static_cast<TWUX&>(w).Label1.Caption == "C:\\Apps\\Demo"; },
      [&](TForm& w) {
        EXPECT_EQ(Widget<QLabel>(w, "Label1")->text(), Q("C:\\Apps\\Demo"));
        Click(w, "next");
      });
  // Folders: a new folder name, the Start Menu box ticked.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 3); },
      [&](TForm& w) {
        EXPECT_EQ(Widget<QLineEdit>(w, "CreateFolder")->text(), Q("Demo Apps"));
        auto* edit = Widget<QLineEdit>(w, "CreateFolder");
        edit->selectAll();
        QTest::keyClicks(edit, Q("Demo Tools"));
        QTest::mouseClick(Widget<QCheckBox>(w, "CheckBox1"), Qt::LeftButton, {}, QPoint(6, 8));
        CheckWizardPage(static_cast<TWUX&>(w), shot);
        Click(w, "next");
      });
  // Install type: the network install preset; pick the full one.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 4); },
      [&](TForm& w) {
        CheckWizardPage(static_cast<TWUX&>(w), shot);
        EXPECT_TRUE(Widget<QRadioButton>(w, "min")->isChecked());
        QTest::mouseClick(Widget<QRadioButton>(w, "full"), Qt::LeftButton, {}, QPoint(6, 8));
        EXPECT_FALSE(Widget<QRadioButton>(w, "min")->isChecked());
        Click(w, "next");
      });
  // Ready: the summary, Install shown; Back hides it again.
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 5); },
      [&](TForm& w) {
        CheckWizardPage(static_cast<TWUX&>(w), shot);
        EXPECT_FALSE(Widget<QPushButton>(w, "next")->isEnabled());
        EXPECT_EQ(Widget<QPlainTextEdit>(w, "Memo4")->toPlainText(),
                  Q("Install to:\n  C:\\Apps\\Demo\n\nFolders:Demo Tools\n  "));
        EXPECT_TRUE(Widget<QRadioButton>(w, "reboot")->isChecked());
        EXPECT_FALSE(Widget<QRadioButton>(w, "RadioButton1")->isEnabled());
        Click(w, "back");
      });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 4); },
      [&](TForm& w) {
        CheckWizardPage(static_cast<TWUX&>(w), shot);
        Click(w, "next");
      });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 5); },
      [&](TForm& w) {
        QTest::mouseClick(Widget<QRadioButton>(w, "RadioButton2"), Qt::LeftButton, {}, QPoint(6, 8));
        EXPECT_FALSE(Widget<QRadioButton>(w, "reboot")->isChecked());
        Click(w, "install");
      });
  // The install page, while the install run lets messages through; the
  // last picture shows where the run ended.
  f.onProcessMessages = [&] {
    TWUX& wizard = app.WUX();
    if (!wizard.Visible() || wizard.Notebook1.PageIndex != 6) return;
    CheckWizardPage(wizard, shot);
    QWidget* window = qt::QtFrontEnd::WindowOf(wizard);
    EXPECT_EQ(window->size(), QSize(wizard.ClientWidth, wizard.ClientHeight));
    EXPECT_EQ(Widget<QLabel>(wizard, "Dest")->text(), QString::fromStdString(wizard.Dest.Caption));
    Screenshot(window, "wizard_6_install");
  };

  app.Run();

  EXPECT_FALSE(f.TimedOut());
  EXPECT_EQ(f.Pending(), 0u);
  EXPECT_EQ(boxes_->Texts(), std::vector<std::string>{"Create New Directory for Installation [C:\\Apps\\Demo] ?"});
  EXPECT_EQ(boxes_->unexpected, 0);
  EXPECT_EQ(shot, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  // The choices made in the widgets reached the model.
  const TWUX& wizard = app.WUX();
  EXPECT_EQ(wizard.Label1.Caption, "C:\\Apps\\Demo");
  EXPECT_EQ(wizard.CreateFolder.Text, "Demo Tools");
  EXPECT_TRUE(wizard.CheckBox1.Checked);
  EXPECT_FALSE(wizard.CheckBox2.Checked);
  EXPECT_TRUE(wizard.full.Checked);
  EXPECT_TRUE(wizard.RadioButton2.Checked);
  EXPECT_TRUE(wizard.InstallFinished);
  EXPECT_TRUE(fs::FileExists("C:\\Apps\\Demo\\readme.txt"));
  EXPECT_EQ(f.activeForms, (std::vector<std::string>{"MainSetup", "Unzip", "WUX", "Form3", "WUX"}));
}

TEST_F(QtFrontEndTest, ClickOnPreparationWindowAbortsInTheMiddleOfTheExpansion) {
  MakeInstallSet(host_, kInstallCfg, 400000);
  SetupApplication app(*front_, *front_);
  DrivenFrontEnd& f = *front_;
  bool clicked = false;
  size_t promptsBeforeSurfaceClick = 0;
  // Once the expansion has reached its first file: a click on a label asks
  // nothing, a click on the window's surface asks whether to abort.
  f.onProcessMessages = [&] {
    TUnzip* unzip = app.Unzip();
    if (clicked || !unzip || !unzip->Visible() || unzip->ProgressBar2.Position < 1 ||
        unzip->Label2.Caption == "Copying Install Files...")
      return;
    clicked = true;
    QWidget* window = qt::QtFrontEnd::WindowOf(*unzip);
    EXPECT_EQ(window->windowTitle(), Q("Preparing WUX Setup"));
    EXPECT_EQ(window->size(), QSize(383, 113));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Widget<QLabel>(*unzip, "Label2")->text(), QString::fromStdString(unzip->Label2.Caption));
    EXPECT_EQ(Widget<QProgressBar>(*unzip, "ProgressBar2")->value(), unzip->ProgressBar2.Position);
    Screenshot(window, "preparation");
    QTest::mouseClick(Widget<QLabel>(*unzip, "Label1"), Qt::LeftButton);
    promptsBeforeSurfaceClick = boxes_->seen.size();
    boxes_->answers.push_back("&Abort");
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 65));
  };

  app.Run();

  EXPECT_FALSE(f.TimedOut());
  ASSERT_TRUE(clicked);
  EXPECT_EQ(promptsBeforeSurfaceClick, 0u);
  ASSERT_GE(boxes_->seen.size(), 1u);
  const BoxAnswerer::Seen& question = boxes_->seen.front();
  EXPECT_EQ(question.text, "Abort Setup Process ?");
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"&No", "&Abort"}));
  EXPECT_EQ(question.icon, QMessageBox::Warning);
  // Cutting a file short may end the expansion with its error message;
  // nothing else is asked.
  for (size_t i = 1; i < boxes_->seen.size(); ++i) EXPECT_EQ(boxes_->seen[i].text, "Error Expanding Files!!");
  EXPECT_EQ(f.activeForms, (std::vector<std::string>{"MainSetup", "Unzip"}));
  EXPECT_FALSE(app.WUX().reboot.Checked);
  EXPECT_FALSE(fs::DirectoryExists(app.MainSetup().TempDir));
}

TEST_F(QtFrontEndTest, DoubleClickOnTheIconEndsTheRunBeforeThePreparation) {
  MakeInstallSet(host_, kInstallCfg);
  QCoreApplication::setApplicationName("ui_qt_test");
  SetupApplication app(*front_, *front_);
  front_->Then("MainSetup", [&](TForm& main) {
    auto* icon = Widget<qt::PictureBox>(main, "Image1");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->geometry(), QRect(main.Width - 48, 8, 32, 32));
    QTest::mouseDClick(icon, Qt::LeftButton);
  });

  app.Run();

  EXPECT_FALSE(front_->TimedOut());
  EXPECT_EQ(front_->Pending(), 0u);
  EXPECT_EQ(front_->activeForms, std::vector<std::string>{"MainSetup"});
  EXPECT_EQ(QCoreApplication::applicationName(), "WUX - Setup");
  EXPECT_TRUE(boxes_->seen.empty());
  EXPECT_FALSE(app.WUX().reboot.Checked);
  EXPECT_FALSE(fs::DirectoryExists(app.MainSetup().TempDir));
}

// A folder name with characters the set's code page lacks stays in the field
// as typed (no '?' in its place), and Next names the first of them.
TEST_F(QtFrontEndTest, TypedFolderNameTheCodePageCannotHoldStaysAsTypedAndIsRefused) {
  MakeInstallSet(host_, kInstallCfg);
  SetupApplication app(*front_, *front_);
  DrivenFrontEnd& f = *front_;
  const QString typed = QString::fromUtf8("\u041d\u0430\u0431\u043e\u0440\u044b");
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 0); }, [](TForm& w) { Click(w, "next"); });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 1); }, [](TForm& w) { Click(w, "accept"); });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 2); }, [](TForm& w) { Click(w, "next"); });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 3); },
      [&](TForm& w) {
        auto* edit = Widget<QLineEdit>(w, "CreateFolder");
        edit->selectAll();
        // As a keyboard layout or an input method delivers it: a key event
        // that carries the text.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(edit, &key);
        boxes_->answers.push_back("OK");
        Click(w, "next");
      });
  f.Then(
      "WUX", [](TForm& w) { return OnPage(w, 3); },
      [&](TForm& w) {
        EXPECT_EQ(Widget<QLineEdit>(w, "CreateFolder")->text(), typed);
        Click(w, "cancel");
      });

  app.Run();

  EXPECT_FALSE(f.TimedOut());
  EXPECT_EQ(f.Pending(), 0u);
  EXPECT_EQ(boxes_->Texts(),
            std::vector<std::string>{"Cannot use \"??????\" as the program folder: the character U+041D is "
                                     "not in code page CP1252."});
  EXPECT_EQ(boxes_->unexpected, 0);
  EXPECT_FALSE(app.WUX().InstallStarted);
}

// Qt draws bitmaps but no metafiles: the preparation leaves those out.
TEST_F(QtFrontEndTest, PicturesItCanDraw) {
  std::string bitmap(58, '\0');  // 1 x 1, 24 bits per pixel
  const unsigned char header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40,
                                  0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24};
  std::copy(std::begin(header), std::end(header), bitmap.begin());
  const std::string metafile("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\xA0\x05\xD0\x02\xA0\x05\0\0\0\0\0\0", 22);
  const struct {
    const char* name;
    std::string data;
    bool drawn;
  } cases[] = {{"bitmap", bitmap, true}, {"metafile", metafile, false}, {"nothing", "", false}};
  for (const auto& c : cases) {
    TPicture picture;
    picture.Data = c.data;
    EXPECT_EQ(front_->CanShowPicture(picture), c.drawn) << c.name;
  }
}

// The boxes of the UI port: captions, buttons, icons, and which answer the
// keys and buttons give.
TEST_F(QtFrontEndTest, MessageBoxes) {
  struct Case {
    const char* name;
    std::function<bool()> ask;
    std::string answer;
    std::string title;
    std::vector<std::string> buttons;
    int icon;
    bool result;
  };
  qt::QtFrontEnd& ui = *front_;
  const std::vector<Case> cases = {
      {"message",
       [&] {
         ui.ShowMessage("Done.");
         return true;
       },
       "<Enter>",
       "WUX - Setup",
       {"OK"},
       QMessageBox::NoIcon,
       true},
      {"confirm enter",
       [&] { return ui.Confirm("Go on?"); },
       "<Enter>",
       "Confirm",
       {"&Yes", "&No"},
       QMessageBox::Question,
       true},
      {"confirm esc",
       [&] { return ui.Confirm("Go on?"); },
       "<Esc>",
       "Confirm",
       {"&Yes", "&No"},
       QMessageBox::Question,
       false},
      {"confirm no",
       [&] { return ui.Confirm("Go on?"); },
       "&No",
       "Confirm",
       {"&Yes", "&No"},
       QMessageBox::Question,
       false},
      {"error ok",
       [&] { return ui.ErrorOkCancel("Retry?"); },
       "OK",
       "Error",
       {"OK", "Cancel"},
       QMessageBox::Critical,
       true},
      {"error esc",
       [&] { return ui.ErrorOkCancel("Retry?"); },
       "<Esc>",
       "Error",
       {"OK", "Cancel"},
       QMessageBox::Critical,
       false},
      {"warning enter",
       [&] { return ui.WarningNoAbort("Abort?"); },
       "<Enter>",
       "Warning",
       {"&No", "&Abort"},
       QMessageBox::Warning,
       false},
      {"warning esc",
       [&] { return ui.WarningNoAbort("Abort?"); },
       "<Esc>",
       "Warning",
       {"&No", "&Abort"},
       QMessageBox::Warning,
       false},
      {"warning abort",
       [&] { return ui.WarningNoAbort("Abort?"); },
       "&Abort",
       "Warning",
       {"&No", "&Abort"},
       QMessageBox::Warning,
       true},
      {"exception",
       [&] {
         ui.ShowException("Cannot open file X");
         return true;
       },
       "<Esc>",
       "WUX - Setup",
       {"OK"},
       QMessageBox::Critical,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_->seen.clear();
    boxes_->answers = {c.answer};
    EXPECT_EQ(c.ask(), c.result);
    ASSERT_EQ(boxes_->seen.size(), 1u);
    EXPECT_EQ(boxes_->seen[0].title, c.title);
    EXPECT_EQ(boxes_->seen[0].buttons, c.buttons);
    EXPECT_EQ(boxes_->seen[0].icon, c.icon);
  }
  std::string value = "old";
  boxes_->answers = {"C:\\NEW"};
  EXPECT_TRUE(ui.InputQuery("Folder", "Name:", value));
  EXPECT_EQ(value, "C:\\NEW");
  EXPECT_EQ(boxes_->seen.back().title, "Folder");
  boxes_->answers = {"<Esc>"};
  EXPECT_FALSE(ui.InputQuery("Folder", "Name:", value));
  EXPECT_EQ(value, "C:\\NEW");
  EXPECT_EQ(boxes_->unexpected, 0);
}

}  // namespace
}  // namespace wux::test
