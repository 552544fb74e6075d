/*
 * Runs whole setup sessions under a script and answers their dialogs, so a test can play a user
 * without a person. DrivenFrontEnd keeps a queue of steps filled by Then; each time the
 * application waits for input, WaitForEvents runs the front step if its form name and condition
 * match, and otherwise does the normal wait. BoxAnswerer watches every object in the application,
 * records each message box or input dialog as it is shown, and answers it from its own queue on a
 * later turn of the event loop. PressKey and TypeText send keys to whichever window holds the
 * keyboard focus, and MakeInstallSet writes the package those runs install.
 */
#include "ui/qt/qt_test_support.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "archive/set_writer.h"
#include "forms/setup_application.h"
#include "platform/file_system.h"
#include "ui/qt/qt_convert.h"

namespace wux::test {

namespace {
constexpr int kWatchdogMs = 60000;  // a run of these tests takes a few seconds
}

DrivenFrontEnd::DrivenFrontEnd(int& argc, char** argv) : QtFrontEnd(argc, argv) {
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(true);
  // The single-shot timer is owned by watchdog_, so it counts from the front end's construction,
  // not from the start of the run, and fires at most once.
  QObject::connect(timer.get(), &QTimer::timeout, [this] {
    timedOut_ = true;
    Terminate();
    // Close whatever modal box is open so its loop returns.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  timer->start(kWatchdogMs);
  watchdog_ = std::move(timer);
}

DrivenFrontEnd::~DrivenFrontEnd() = default;

void DrivenFrontEnd::Then(const std::string& form, std::function<bool(TForm&)> when, std::function<void(TForm&)> act) {
  steps_.push_back({form, std::move(when), std::move(act)});
}

void DrivenFrontEnd::WaitForEvents(TForm& active, int64_t timeoutMs) {
  // A name is added only when it differs from the last one, so waits on WUX, WUX, Form3, WUX
  // record WUX, Form3, WUX.
  if (activeForms.empty() || activeForms.back() != active.Name) activeForms.push_back(active.Name);
  ReturnFocus(active);
  // Only the front step is checked, so steps run strictly in order and a step for another form
  // holds back all later ones; a step without a condition matches as soon as its form waits.
  if (!Terminated() && !steps_.empty() && steps_.front().form == active.Name &&
      (!steps_.front().when || steps_.front().when(active))) {
    // The step leaves the queue before it acts, so a wait nested inside the act (a modal form it
    // opens) sees the next step rather than this one again.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    // A user acts once the window has come up and has the keyboard focus;
    // a window that never gets it fails the keys the step presses.
    if (QWidget* window = WindowOf(active)) (void)QTest::qWaitFor([window] { return window->isActiveWindow(); }, 1000);
    step.act(active);
    // At most one step runs per call; this wait is skipped, and the next wait call offers the
    // following step.
    return;
  }
  QtFrontEnd::WaitForEvents(active, timeoutMs);
}

void DrivenFrontEnd::ProcessMessages() {
  // The hook runs after the base call, so it sees the state the processed events left.
  QtFrontEnd::ProcessMessages();
  if (onProcessMessages) onProcessMessages();
}

BoxAnswerer::BoxAnswerer() { qApp->installEventFilter(this); }

std::vector<std::string> BoxAnswerer::Texts() const {
  std::vector<std::string> texts;
  for (const Seen& s : seen) texts.push_back(s.text);
  return texts;
}

bool BoxAnswerer::eventFilter(QObject* watched, QEvent* event) {
  // Only message boxes and input dialogs are caught; forms such as Select Directory are left to
  // the script. The event itself always passes on unchanged.
  if (event->type() == QEvent::Show && (qobject_cast<QMessageBox*>(watched) || qobject_cast<QInputDialog*>(watched))) {
    auto* dialog = static_cast<QWidget*>(watched);
    Seen s;
    s.title = dialog->windowTitle().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      s.text = box->text().toStdString();
      s.icon = box->icon();
      for (QAbstractButton* b : box->buttons()) s.buttons.push_back(b->text().toStdString());
    } else {
      s.text = static_cast<QInputDialog*>(dialog)->labelText().toStdString();
    }
    seen.push_back(s);
    // Answer once the dialog runs its own loop.
    QPointer<QWidget> target(dialog);
    // The dialog is the timer's context and target is a guarded pointer, so a dialog gone before
    // the timer fires is not answered.
    QTimer::singleShot(0, dialog, [this, target] {
      if (target) Answer(target);
    });
  }
  return QObject::eventFilter(watched, event);
}

void BoxAnswerer::Answer(QWidget* dialog) {
  // An empty queue still gets an answer, Esc, so the modal loop ends; it is counted in unexpected.
  std::string answer = "<Esc>";
  if (answers.empty())
    ++unexpected;
  else {
    answer = answers.front();
    answers.pop_front();
  }
  if (answer == "<Esc>" || answer == "<Enter>") {
    // Keys come once the box has the keyboard focus, through the window
    // system, as a person's would.
    (void)QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 1000);
    return QTest::keyClick(dialog->windowHandle(), answer == "<Esc>" ? Qt::Key_Escape : Qt::Key_Return);
  }
  // Captions must match exactly, mnemonic included: "&Yes" clicks a "&Yes" button, "Yes" does not
  // and falls through to Esc, counted as unexpected.
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    for (QAbstractButton* b : box->buttons())
      if (b->text().toStdString() == answer) return QTest::mouseClick(b, Qt::LeftButton);
    ++unexpected;
    return QTest::keyClick(dialog, Qt::Key_Escape);
  }
  // Any other dialog here is an input dialog: the answer replaces the whole default text and
  // Return accepts it.
  auto* edit = dialog->findChild<QLineEdit*>();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(answer));
  QTest::keyClick(edit, Qt::Key_Return);
}

namespace {
// The window with the keyboard focus. A real key comes a moment after the
// screen changed, so the window system gets up to a second to hand the
// focus over.
QWindow* FocusWindow() {
  // After a second with no focus window this gives nullptr, which the callers turn into a test
  // failure.
  return QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, 1000)
             ? QGuiApplication::focusWindow()
             : nullptr;
}
}  // namespace

void PressKey(int key, Qt::KeyboardModifiers modifiers) {
  QWindow* window = FocusWindow();
  ASSERT_NE(window, nullptr) << "no window has the keyboard focus for key " << key;
  QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
}

void TypeText(const QString& text) {
  QWindow* window = FocusWindow();
  ASSERT_NE(window, nullptr) << "no window has the keyboard focus for " << text.toStdString();
  for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
}

std::string FocusedName() {
  const QWidget* widget = QApplication::focusWidget();
  return widget ? widget->objectName().toStdString() : std::string();
}

std::string MakeBitmap(int width, int height) {
  // Each row is padded to a multiple of four bytes: width 60 needs 180 bytes, already aligned,
  // while width 5 needs 15 and gets 16.
  const int row = (width * 3 + 3) / 4 * 4;
  const int imageSize = row * height;
  // 54 bytes of headers, 14 for the file header and the 40 written at offset 14, come before the
  // pixels.
  std::string bmp(54 + static_cast<size_t>(imageSize), '\0');
  auto put32 = [&bmp](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  bmp[26] = 1;   // planes
  bmp[28] = 24;  // bits per pixel
  put32(34, static_cast<uint32_t>(imageSize));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + static_cast<size_t>(y * row + x * 3);
      bmp[at] = static_cast<char>(200);                   // blue
      // Green runs from 0 at the left edge to just under 255: at x 59 of width 60 it is 59 * 255 /
      // 60 = 250.
      bmp[at + 1] = static_cast<char>(x * 255 / width);   // green
      bmp[at + 2] = static_cast<char>(y * 255 / height);  // red
    }
  return bmp;
}

void MakeInstallSet(const TempHost& host, const std::string& installCfg, size_t readmeSize) {
  fs::ForceDirectories("C:\\SETUP");
  host.WriteFile("C:\\SETUP\\install.cfg", installCfg);
  host.WriteFile("C:\\SETUP\\install.exe", "MZ install.exe stand-in");
  std::string readme;
  // Lines are added until there are at least readmeSize bytes, then the text is cut to exactly
  // that size, so the last line may end part-way.
  for (size_t i = 0; readme.size() < readmeSize; ++i)
    readme += "Line " + std::to_string(i * 7919 % 10007) + " of the demo package.\r\n";
  readme.resize(readmeSize);
  // A fixed timestamp keeps the members' dates the same on every run.
  const int32_t date = fs::DosDateTimeFromUnix(1000000000);
  SetArchiveSource archive;
  archive.Template = "C:\\DEMO\\*.*";
  const std::pair<const char*, std::string> files[] = {
      {"logo.bmp", MakeBitmap(60, 40)},
      {"license.txt", "Demo licence.\r\nUse at your own risk.\r\nNo warranty.\r\n"},
      {"readme.txt", readme},
  };
  for (const auto& [name, bytes] : files) {
    ArchiveMember member;
    member.StoredName = name;
    member.Data = bytes;
    member.FileDate = date;
    archive.Members.push_back(member);
  }
  SetWriteOptions options;
  options.OutDir = "C:\\SETUP";
  WriteSegmentedSet({archive}, options);
  // The current folder changes only after the whole set is written.
  fs::SetCurrentDir("C:\\SETUP");
}

QImage SaveScreenshot(QWidget* window, const std::string& folder, const std::string& name) {
  // The folder and its parents are created if missing; a failed save is not reported, and the
  // grabbed image is returned anyway.
  QDir().mkpath(QString::fromStdString(folder));
  QImage image = window->grab().toImage();
  image.save(QString::fromStdString(folder + "/" + name + ".png"));
  return image;
}

}  // namespace wux::test
