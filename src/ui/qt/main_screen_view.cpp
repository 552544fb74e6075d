/*
 * Builds the Qt window for the main setup screen and keeps it in step with the TMainSetup form.
 * The constructor creates the widgets through the binder, each tied to a model field. It routes
 * the window's close request, resizes and the icon's double-click to the form through Dispatch.
 * ShowWindow fills the primary screen and then reports the bounds, and ReportBounds passes the
 * frame geometry to the form only when it differs from the form's Left, Top, Width and Height.
 */
#include <QGuiApplication>
#include <QScreen>

#include "forms/main_setup.h"
#include "ui/qt/qt_views.h"

namespace wux::qt {

MainScreenView::MainScreenView(QtFrontEnd& front, TMainSetup& form) : QtFormView(front, form), main_(form) {
  auto* window = MakeWindow<FormWindow<QWidget>>();
  window->onCloseRequest = [this] { Dispatch([this] { main_.CloseRequest(); }); };
  window->onResized = [this] { ReportBounds(); };

  auto* gradient = binder_.Plain(new GradientPanel(window, form.MainScreen), form.MainScreen, "MainScreen");
  // The colours last painted: the gradient is repainted only when the model's start or end colour
  // differs from this pair.
  auto colours = std::make_shared<std::pair<TColor, TColor>>(form.MainScreen.StartColor, form.MainScreen.EndColor);
  binder_.Add([gradient, &form, colours] {
    const std::pair<TColor, TColor> now{form.MainScreen.StartColor, form.MainScreen.EndColor};
    if (now == *colours) return;
    *colours = now;
    gradient->update();
  });
  binder_.ShadowText(gradient, form.Setup_Header, "Setup_Header");
  binder_.ShadowText(gradient, form.Setup_Header2, "Setup_Header2");
  PictureBox* icon = binder_.Image(gradient, form.Image1, "Image1", BuiltInPicture(Picture::SetupIcon));
  icon->onDoubleClick = [this] { Dispatch([this] { main_.Image1DblClick(); }); };
  binder_.Label(gradient, form.Setup_Copyright, "Setup_Copyright");
  auto* panel = binder_.Plain(new BevelPanel(gradient, form.bitmapscreen), form.bitmapscreen, "bitmapscreen");
  binder_.Image(panel, form.Image2, "Image2", QPixmap());
}

void MainScreenView::ShowWindow() {
  QWidget* window = Window();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) window->setGeometry(screen->geometry());
  window->showMaximized();
  window->activateWindow();
  ReportBounds();
}

void MainScreenView::ReportBounds() {
  const QWidget* window = Window();
  // Nothing is reported while either the form or the window is hidden.
  if (!main_.Visible() || !window->isVisible()) return;
  const QRect frame = window->frameGeometry();
  if (frame.x() == main_.Left && frame.y() == main_.Top && frame.width() == main_.Width &&
      frame.height() == main_.Height)
    return;
  Dispatch([this, frame] { main_.SetBounds(frame.x(), frame.y(), frame.width(), frame.height()); });
}

}  // namespace wux::qt
