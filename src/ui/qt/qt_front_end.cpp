#include "ui/qt/qt_front_end.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>

#include "forms/main_setup.h"
#include "forms/setup_application.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_pictures.h"
#include "ui/qt/qt_views.h"

namespace wux {

std::unique_ptr<InteractiveFrontEnd> MakeQtFrontEnd(int& argc, char** argv) {
  return std::make_unique<qt::QtFrontEnd>(argc, argv);
}

namespace qt {

QtFrontEnd::QtFrontEnd(int& argc, char** argv) {
  if (!QApplication::instance()) ownApplication_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setWindowIcon(BuiltInIcon(Picture::SetupIcon));
  // Wakes the wait for events when the next form timer is due.
  wake_ = std::make_unique<QTimer>();
  wake_->setSingleShot(true);
  wake_->setTimerType(Qt::PreciseTimer);
}

QtFrontEnd::~QtFrontEnd() = default;

std::unique_ptr<FormView> QtFrontEnd::CreateView(TMainSetup& form) {
  // The application's title, set before the forms are made, names the
  // program to the desktop (task bar, window grouping).
  QCoreApplication::setApplicationName(ToQt(Title()));
  auto view = std::make_unique<MainScreenView>(*this, form);
  mainWindow_ = view->Window();
  return view;
}

std::unique_ptr<FormView> QtFrontEnd::CreateView(TForm3& form) {
  return std::make_unique<SelectDirectoryView>(*this, form);
}

std::unique_ptr<FormView> QtFrontEnd::CreateView(TWUX& form) { return std::make_unique<WizardView>(*this, form); }

std::unique_ptr<FormView> QtFrontEnd::CreateView(TUnzip& form) { return std::make_unique<UnzipView>(*this, form); }

QWidget* QtFrontEnd::WindowOf(const TForm& form) {
  const auto* view = dynamic_cast<const QtFormView*>(form.View());
  return view ? view->Window() : nullptr;
}

void QtFrontEnd::ReturnFocus(TForm& active) {
  if (!focusGone_) return;
  focusGone_ = false;
  if (QWidget* window = WindowOf(active); window && window->isVisible()) window->activateWindow();
}

void QtFrontEnd::WaitForEvents(TForm& active, int64_t timeoutMs) {
  if (terminated_) return;
  ReturnFocus(active);
  // One round of Qt events: user input goes through the views to the
  // handlers; the wake timer ends the wait when a form timer is due.
  if (timeoutMs >= 0) wake_->start(static_cast<int>(std::min<int64_t>(timeoutMs, 1 << 30)));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  wake_->stop();
}

void QtFrontEnd::ProcessMessages() {
  if (app_) app_->RefreshViews();
  QCoreApplication::processEvents();
}

ScreenSize QtFrontEnd::Screen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

bool QtFrontEnd::CanShowPicture(const TPicture& picture) { return !PictureOf(picture).isNull(); }

TextExtent QtFrontEnd::MeasureText(const TFont& font, const std::string& text) {
  const QFontMetrics metrics(ToQFont(font));
  return {metrics.horizontalAdvance(ToQt(text)), metrics.height()};
}

QWidget* QtFrontEnd::DialogParent() const {
  if (app_) {
    if (const TForm* active = app_->ActiveForm(); active && active->Visible())
      if (QWidget* window = WindowOf(*active)) return window;
  }
  if (QWidget* window = QApplication::activeWindow()) return window;
  return mainWindow_;
}

std::string QtFrontEnd::Title() const {
  return app_ && !app_->Title.empty() ? app_->Title : std::string(kApplicationTitle);
}

}  // namespace qt
}  // namespace wux
