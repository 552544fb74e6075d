// The message and question boxes of the Qt front end (UiPort).

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_front_end.h"

namespace wux::qt {
namespace {

struct BoxButton {
  const char* caption;
  QMessageBox::ButtonRole role;
};

// Activates the window a box belonged to once the box has closed. A
// window manager does that itself; on a bare X server the focus would go
// to the root window and every key after the box would be lost.
void GiveFocusBack(QWidget* parent) {
  if (parent && parent->isVisible()) parent->activateWindow();
}

// Shows a box and returns the index of the button pressed; Esc and the
// close box press the button at `escape`.
int AskBox(QWidget* parent, QMessageBox::Icon icon, const std::string& title, const std::string& text,
           std::initializer_list<BoxButton> buttons, size_t byDefault = 0, size_t escape = 0) {
  QMessageBox box(icon, ToQt(title), ToQt(text), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> made;
  for (const BoxButton& b : buttons) made.push_back(box.addButton(QString::fromLatin1(b.caption), b.role));
  box.setDefaultButton(made.at(byDefault));
  box.setEscapeButton(made.at(escape));
  box.exec();
  GiveFocusBack(parent);
  for (size_t i = 0; i < made.size(); ++i)
    if (box.clickedButton() == made[i]) return static_cast<int>(i);
  return static_cast<int>(escape);
}

}  // namespace

void QtFrontEnd::ShowMessage(const std::string& text) {
  AskBox(DialogParent(), QMessageBox::NoIcon, Title(), text, {{"OK", QMessageBox::AcceptRole}});
}

bool QtFrontEnd::Confirm(const std::string& text) {
  return AskBox(DialogParent(), QMessageBox::Question, "Confirm", text,
                {{"&Yes", QMessageBox::YesRole}, {"&No", QMessageBox::NoRole}}, 0, 1) == 0;
}

bool QtFrontEnd::ErrorOkCancel(const std::string& text) {
  return AskBox(DialogParent(), QMessageBox::Critical, "Error", text,
                {{"OK", QMessageBox::AcceptRole}, {"Cancel", QMessageBox::RejectRole}}, 0, 1) == 0;
}

bool QtFrontEnd::WarningNoAbort(const std::string& text) {
  // No is the default and the Esc answer: only a deliberate Abort aborts.
  return AskBox(DialogParent(), QMessageBox::Warning, "Warning", text,
                {{"&No", QMessageBox::ActionRole}, {"&Abort", QMessageBox::ActionRole}}, 0, 0) == 1;
}

void QtFrontEnd::ShowException(const std::string& message) {
  AskBox(DialogParent(), QMessageBox::Critical, Title(), message, {{"OK", QMessageBox::AcceptRole}});
}

bool QtFrontEnd::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  QWidget* parent = DialogParent();
  QInputDialog dialog(parent);
  dialog.setWindowTitle(ToQt(caption));
  dialog.setLabelText(ToQt(prompt));
  dialog.setTextValue(ToQt(value));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Cancel"));
  const int result = dialog.exec();
  GiveFocusBack(parent);
  if (result != QDialog::Accepted) return false;
  value = FromQt(dialog.textValue());
  return true;
}

}  // namespace wux::qt
