// wux-setup --uninstall in its window on the offscreen platform: the plan
// is shown with "Uninstall" and "Cancel", the steps with a progress bar,
// the result with "Close".

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "forms/uninstall_session.h"
#include "platform/file_system.h"
#include "platform/temp_folder.h"
#include "ui/qt/qt_services.h"

namespace wux::test {
namespace {

// Presses the buttons of the script, one per modal window that comes up,
// and notes what each window showed.
class ButtonPresser {
public:
  // The 20 ms timer starts here, so the presser must exist before the session opens its first
  // window. Polling then runs inside each modal window's own event loop.
  explicit ButtonPresser(std::vector<QString> script) : script_(std::move(script)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(20);
  }
  std::vector<std::string> headings;
  std::vector<std::string> texts;
  int progressMaximum = -1;
  int unexpected = 0;

private:
  // A tick with no active modal dialog does nothing. A tick whose dialog has no button matching
  // the script's front entry also does nothing and waits for a later tick.
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (script_.empty()) {  // a window the script did not expect: the test fails instead of waiting
      ++unexpected;
      dialog->reject();
      return;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      // Mnemonic ampersands are dropped before comparing, so "&Uninstall" matches the script entry
      // "Uninstall".
      if (QString(button->text()).remove('&') != script_.front()) continue;
      headings.push_back(dialog->findChild<QLabel*>()->text().toStdString());
      texts.push_back(dialog->findChild<QPlainTextEdit*>()->toPlainText().toStdString());
      // This is overwritten for every matched window, so after the run it holds the maximum of the
      // last window pressed.
      progressMaximum = dialog->findChild<QProgressBar*>()->maximum();
      // The entry is consumed before the click, so the next window is matched against the
      // following entry.
      script_.erase(script_.begin());
      button->click();
      return;
    }
  }
  std::vector<QString> script_;
  QTimer timer_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(QtUninstallView, ConfirmProgressResult) {
  // An overwrite flag of 0 keeps any platform already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  struct Case {
    std::vector<QString> buttons;
    int exitCode;
    bool removed;
  };
  // Each case presses one button on the plan window and "Close" on the result window. Uninstall
  // gives exit code 0 and removes the files; Cancel gives 1 and removes nothing.
  const Case cases[] = {{{"Uninstall", "Close"}, 0, true}, {{"Cancel", "Close"}, 1, false}};
  for (const Case& c : cases) {
    TempHost host;
    host.WriteFile("C:\\Apps\\Demo\\install.cfg", "[Files]\r\nFile #0=D:\\demo.exe~<INSTALLDIR>\r\n");
    host.WriteFile("C:\\Apps\\Demo\\demo.exe", "MZ");
    // notes.txt is absent from install.cfg's file list, so it must survive even though
    // uninstall.cfg's pattern covers the whole folder.
    host.WriteFile("C:\\Apps\\Demo\\notes.txt", "mine");
    host.WriteFile("C:\\Apps\\Demo\\uninstall.cfg", "[UNINS]\r\nC:\\Apps\\Demo\\*.*=\r\n[Name]\r\nName=Demo\r\n");
    int argc = 1;
    char name[] = "ui_qt_test";
    char* argv[] = {name, nullptr};
    const std::unique_ptr<UninstallView> view = MakeQtUninstallView(argc, argv);
    ButtonPresser presser(c.buttons);

    EXPECT_EQ(RunUninstallSession("C:\\Apps\\Demo", *view), c.exitCode);

    EXPECT_EQ(fs::FileExists("C:\\Apps\\Demo\\demo.exe"), !c.removed);
    EXPECT_TRUE(fs::FileExists("C:\\Apps\\Demo\\notes.txt"));
    EXPECT_EQ(presser.unexpected, 0);
    // Exactly two windows are expected: the plan, then the result.
    ASSERT_EQ(presser.texts.size(), 2u);
    EXPECT_TRUE(Has(presser.texts[0], "C:\\Apps\\Demo\\demo.exe")) << presser.texts[0];
    EXPECT_TRUE(Has(presser.texts[0], "C:\\Apps\\Demo\\notes.txt: not installed by this package")) << presser.texts[0];
    if (c.removed) {
      EXPECT_EQ(presser.headings[1], "Demo has been uninstalled. 1 file(s) it did not install were kept.");
      EXPECT_TRUE(Has(presser.texts[1], "removed C:\\Apps\\Demo\\demo.exe")) << presser.texts[1];
      EXPECT_TRUE(Has(presser.texts[1], "kept C:\\Apps\\Demo: not empty")) << presser.texts[1];
      EXPECT_EQ(presser.progressMaximum, 4);  // demo.exe, install.cfg, uninstall.cfg, the folder
    } else {
      EXPECT_EQ(presser.headings[1], "Nothing was removed.");
    }
  }
}

}  // namespace
}  // namespace wux::test
