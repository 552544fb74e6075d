/*
 * Builds the preparation window as a plain FormWindow<QWidget> rather than a dialog, with no
 * keyboard description, so DialogKey returns false and Enter and Esc take Qt's usual path. The
 * close box and a left click on the bare surface both go through Dispatch to the form's handlers.
 */
#include "forms/unzip.h"
#include "ui/qt/qt_views.h"

namespace wux::qt {

UnzipView::UnzipView(QtFrontEnd& front, TUnzip& form) : QtFormView(front, form) {
  auto* window = MakeWindow<FormWindow<QWidget>>();
  window->onCloseRequest = [this, &form] { Dispatch([&form] { form.CloseRequest(); }); };
  // A click on the window's own surface, not on one of its controls.
  window->onMousePress = [this, window, &form](QMouseEvent* event) {
    // childAt gives nullptr only when the point lies on no child widget, so clicks on the labels,
    // bars or picture are dropped. Since onMousePress is set, no press reaches the base
    // mousePressEvent either way.
    if (event->button() == Qt::LeftButton && !window->childAt(event->position().toPoint()))
      Dispatch([&form] { form.FormClick(); });
  };
  binder_.Label(window, form.Label2, "Label2");
  binder_.Label(window, form.Label1, "Label1");
  binder_.Progress(window, form.ProgressBar1, "ProgressBar1");
  binder_.Label(window, form.Label3, "Label3");
  binder_.Progress(window, form.ProgressBar2, "ProgressBar2");
  binder_.Image(window, form.Image6, "Image6", BuiltInPicture(Picture::Preparing));
}

}  // namespace wux::qt
