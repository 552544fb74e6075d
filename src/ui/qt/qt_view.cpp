#include "ui/qt/qt_view.h"

#include "forms/setup_application.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_front_end.h"

namespace wux::qt {
namespace {

Qt::WindowFlags FlagsOf(const TForm& form) {
  Qt::WindowFlags flags;
  switch (form.BorderStyle) {
    case TBorderStyle::bsNone: flags = Qt::Window | Qt::FramelessWindowHint; break;
    case TBorderStyle::bsToolWindow: flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    case TBorderStyle::bsDialog: flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
  }
  if (form.CloseBox && form.BorderStyle != TBorderStyle::bsNone) flags |= Qt::WindowCloseButtonHint;
  if (form.StayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

}  // namespace

QtFormView::QtFormView(QtFrontEnd& front, TForm& form, std::unique_ptr<FormKeyboard> keys)
    : front_(front), form_(form), keys_(std::move(keys)), binder_(front.App()) {
  binder_.SetKeyboard(keys_.get());
}

QtFormView::~QtFormView() { delete window_.data(); }

void QtFormView::SetWindow(QWidget* window) {
  window_ = window;
  window->setObjectName(QString::fromStdString(form_.Name));
  // Every window but the main screen belongs to it and stays in front of it.
  QWidget* owner = &form_ == front_.App().MainForm() ? nullptr : front_.MainWindow();
  window->setParent(owner, FlagsOf(form_));
  window->setFont(ToQFont(form_.Font));
  window->setWindowTitle(ToQt(form_.Caption));
}

void QtFormView::Dispatch(const std::function<void()>& handler) { front_.App().Dispatch(handler); }

void QtFormView::Show() {
  window_->setWindowModality(form_.Modal() ? Qt::ApplicationModal : Qt::NonModal);
  placed_ = {-1, -1, -1, -1};
  Refresh();
  ShowWindow();
  // The form's first control takes the focus, wherever Qt put it on showing.
  if (keys_) {
    keys_->ResetFocus();
    FocusOn(keys_->NextFocus(nullptr));
  }
}

void QtFormView::ShowWindow() {
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void QtFormView::Hide() {
  const bool hadFocus = window_->isActiveWindow();
  window_->hide();
  if (hadFocus) front_.FocusGone();
}

void QtFormView::RefreshBounds() {
  const std::tuple<int, int, int, int> bounds{form_.Left, form_.Top, form_.ClientWidth, form_.ClientHeight};
  if (bounds == placed_) return;
  placed_ = bounds;
  window_->setFixedSize(form_.ClientWidth, form_.ClientHeight);
  window_->move(form_.Left, form_.Top);
}

void QtFormView::Refresh() {
  const QString caption = ToQt(form_.Caption);
  if (window_->windowTitle() != caption) window_->setWindowTitle(caption);
  const QColor background = ToQColor(form_.Color);
  if (window_->palette().color(QPalette::Window) != background) {
    QPalette pal = window_->palette();
    pal.setColor(QPalette::Window, background);
    window_->setPalette(pal);
  }
  RefreshBounds();
  if (!keys_) return binder_.Sync();
  // Where the focus belongs is decided before the sync hides or disables
  // the control that has it (Qt would pass it on to the next one).
  const TControl* target = keys_->NextFocus(binder_.ControlOf(window_->focusWidget()));
  binder_.Sync();
  FocusOn(target);
}

void QtFormView::FocusOn(const TControl* target) {
  // Focus marks are drawn also when the focus did not come by the keyboard.
  window_->setAttribute(Qt::WA_KeyboardFocusChange);
  if (QWidget* wanted = target ? binder_.WidgetOf(*target) : nullptr; wanted && window_->focusWidget() != wanted)
    wanted->setFocus(Qt::OtherFocusReason);
}

bool QtFormView::DialogKey(QKeyEvent* event) {
  if (!keys_) return false;
  const TControl* pressed = nullptr;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // A focused push button answers Enter itself.
      const QWidget* focus = window_->focusWidget();
      const TControl* focused = binder_.ControlOf(focus);
      const bool onButton = qobject_cast<const QPushButton*>(focus) && focused && keys_->Usable(*focused);
      pressed = onButton ? focused : keys_->DefaultButton();
      break;
    }
    case Qt::Key_Escape: pressed = keys_->CancelButton(); break;
    default: return false;
  }
  if (pressed) binder_.Press(*pressed);
  return true;
}

}  // namespace wux::qt
