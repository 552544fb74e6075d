// The uninstall session in a window: the plan with "Uninstall" and
// "Cancel", then a progress bar with a line per step, then the result with
// "Close".

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt/qt_services.h"

namespace wux {
namespace {

// The length is passed explicitly, so the bytes are read as UTF-8 up to text.size() rather than up
// to the first zero byte.
QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

class QtUninstallView : public UninstallView {
public:
  // A QApplication is made only when the process has none; app_ then owns it, and one made
  // elsewhere is left alone.
  QtUninstallView(int& argc, char** argv) {
    if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
  }

  bool ConfirmPlan(const std::string& title, const std::vector<std::string>& lines) override {
    BuildWindow(title);
    heading_->setText(QStringLiteral("These files will be removed; files the install did not put there are kept."));
    for (const std::string& line : lines) text_->appendPlainText(Utf8(line));
    QPushButton* go = buttons_->addButton(QStringLiteral("&Uninstall"), QDialogButtonBox::AcceptRole);
    buttons_->addButton(QDialogButtonBox::Cancel);
    go->setDefault(true);
    // exec() runs a modal loop that ends through accept (the Uninstall button) or reject (Cancel,
    // Esc or the close box). The buttons are cleared on both paths, so that ShowResult or
    // ShowError later adds Close to an empty box.
    const bool accepted = window_->exec() == QDialog::Accepted;
    buttons_->clear();
    if (accepted) {
      heading_->setText(QStringLiteral("Removing..."));
      text_->clear();
      progress_->show();
      window_->show();
    }
    return accepted;
  }

  // The range is set on every step, so a total that changes between calls still scales the bar;
  // done 3 of total 10 shows 30%. processEvents lets the window repaint while the removal keeps
  // this thread busy.
  void ShowStep(const std::string& line, size_t done, size_t total) override {
    progress_->setRange(0, static_cast<int>(total));
    progress_->setValue(static_cast<int>(done));
    text_->appendPlainText(Utf8(line));
    QCoreApplication::processEvents();
  }

  void ShowResult(const std::string& summary, bool) override {
    // ShowResult can come without ConfirmPlan having run, so a bare window is built then.
    if (!window_) BuildWindow("Uninstall");
    heading_->setText(Utf8(summary));
    buttons_->addButton(QDialogButtonBox::Close);
    // The progress window was shown without modality; it waits for Close as a modal one.
    window_->hide();
    window_->exec();
  }

  void ShowError(const std::string& message) override {
    // A fresh window is built each time, replacing any plan or progress window; the step list is
    // hidden so only the message shows.
    BuildWindow("Uninstall");
    heading_->setText(Utf8(message));
    text_->hide();
    buttons_->addButton(QDialogButtonBox::Close);
    window_->exec();
  }

private:
  // Each call assigns a new dialog to window_, which deletes the previous dialog together with its
  // child widgets; the four child pointers are then set again below. accepted and rejected end
  // exec() with Accepted or Rejected, and the Close button has the reject role.
  void BuildWindow(const std::string& title) {
    window_ = std::make_unique<QDialog>();
    window_->setWindowTitle(Utf8(title));
    window_->resize(640, 420);
    auto* layout = new QVBoxLayout(window_.get());  // owned by the window
    heading_ = new QLabel(window_.get());
    heading_->setWordWrap(true);
    heading_->setTextFormat(Qt::PlainText);
    text_ = new QPlainTextEdit(window_.get());
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    progress_ = new QProgressBar(window_.get());
    progress_->hide();
    buttons_ = new QDialogButtonBox(window_.get());
    QObject::connect(buttons_, &QDialogButtonBox::accepted, window_.get(), &QDialog::accept);
    QObject::connect(buttons_, &QDialogButtonBox::rejected, window_.get(), &QDialog::reject);
    layout->addWidget(heading_);
    layout->addWidget(text_);
    layout->addWidget(progress_);
    layout->addWidget(buttons_);
  }

  // app_ is declared before window_, so window_ is destroyed first and the dialog never outlives a
  // QApplication that this view made.
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QDialog> window_;
  QLabel* heading_ = nullptr;  // children of window_
  QPlainTextEdit* text_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace

std::unique_ptr<UninstallView> MakeQtUninstallView(int& argc, char** argv) {
  return std::make_unique<QtUninstallView>(argc, argv);
}

}  // namespace wux
