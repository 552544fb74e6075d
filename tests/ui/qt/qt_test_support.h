#pragma once
// Driving the Qt front end in tests: a front end that plays user actions
// when the application waits for input, a watcher that answers every
// message box and records it, an install set built in a test prefix, and
// screenshots.

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/wizard.h"
#include "platform/temp_folder.h"
#include "ui/qt/qt_front_end.h"

namespace wux::test {

// The Qt front end plus a script. Each step waits until its form takes
// input (and its condition holds), gives its window up to a second to get
// the keyboard focus, and then acts, once, as the user would:
// clicks and keys go to the real widgets. The application's own timers run
// in between. A watchdog ends the run when the script stalls.
class DrivenFrontEnd : public qt::QtFrontEnd {
public:
  DrivenFrontEnd(int& argc, char** argv);
  ~DrivenFrontEnd() override;

  void Then(const std::string& form, std::function<bool(TForm&)> when, std::function<void(TForm&)> act);
  void Then(const std::string& form, std::function<void(TForm&)> act) { Then(form, {}, std::move(act)); }
  // Runs on every ProcessMessages, after the events went through.
  std::function<void()> onProcessMessages;

  void WaitForEvents(TForm& active, int64_t timeoutMs) override;
  void ProcessMessages() override;

  size_t Pending() const { return steps_.size(); }
  bool TimedOut() const { return timedOut_; }
  // The forms that took input, in order, without repeats in a row.
  std::vector<std::string> activeForms;

private:
  struct Step {
    std::string form;
    std::function<bool(TForm&)> when;
    std::function<void(TForm&)> act;
  };
  std::deque<Step> steps_;
  std::unique_ptr<QObject> watchdog_;
  bool timedOut_ = false;
};

// Answers message boxes and input dialogs as they appear, from a queue of
// answers: a button caption ("&Yes", "OK", "&Abort") to click, "<Enter>"
// or "<Esc>" pressed once the box has the keyboard focus, or for an input
// dialog the text to type. With the queue empty a box is
// answered by Esc and counted as unexpected.
class BoxAnswerer : public QObject {
public:
  struct Seen {
    std::string title, text;
    std::vector<std::string> buttons;
    int icon = 0;  // QMessageBox::Icon
  };
  BoxAnswerer();
  std::deque<std::string> answers;
  std::vector<Seen> seen;
  int unexpected = 0;
  std::vector<std::string> Texts() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Answer(QWidget* dialog);
};

// The set of a small package in C:\SETUP (install.cfg, install.exe and the
// segments), which is made the current folder. Members are stored in this
// order: logo.bmp (the picture, 60 x 40), license.txt (three lines),
// readme.txt (`readmeSize` bytes).
void MakeInstallSet(const TempHost& host, const std::string& installCfg, size_t readmeSize = 2000);
// A 24-bit Windows bitmap.
std::string MakeBitmap(int width, int height);

// Saves a picture of a window as <folder>/<name>.png and returns the
// picture.
QImage SaveScreenshot(QWidget* window, const std::string& folder, const std::string& name);
// The same into the test program's screenshot folder, which it defines as
// WUX_SCREENSHOT_DIR (<build>/screenshots, the demo's in a folder of its own).
#ifdef WUX_SCREENSHOT_DIR
inline QImage Screenshot(QWidget* window, const std::string& name) {
  return SaveScreenshot(window, WUX_SCREENSHOT_DIR, name);
}
#endif
// A key pressed as the keyboard presses it: to the window that has the
// keyboard focus, through the window system, so shortcuts, the focus
// widget and key propagation all take part. Fails the test when no window
// has the focus within a second (the key would be lost).
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed into the focused window, key by key.
void TypeText(const QString& text);
// The name of the control that has the keyboard focus ("" for none).
std::string FocusedName();
// Whether the form is the wizard showing this page.
inline bool OnPage(TForm& form, int page) { return static_cast<TWUX&>(form).Notebook1.PageIndex == page; }

// The widget of a form's control, by name and kind (a page and a button of
// the wizard share the name "install"), or nullptr.
template <class W>
W* Widget(const TForm& form, const char* name) {
  QWidget* window = qt::QtFrontEnd::WindowOf(form);
  if (!window) return nullptr;
  for (QWidget* widget : window->findChildren<QWidget*>(QString::fromLatin1(name)))
    if (auto* match = dynamic_cast<W*>(widget)) return match;
  return nullptr;
}

}  // namespace wux::test
