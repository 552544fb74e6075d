#include "forms/unzip.h"
#include "ui/win32/win32_views.h"

namespace wux::win32 {

UnzipView::UnzipView(Win32FrontEnd& front, TUnzip& form) : Win32FormView(front, form) {
  window_->onCloseRequest = [this, &form] { Dispatch([&form] { form.CloseRequest(); }); };
  // A click on the window's own surface: the labels, bars and the picture
  // are windows of their own and keep their clicks.
  window_->onClick = [this, &form](POINT) { Dispatch([&form] { form.FormClick(); }); };
  const HWND w = Window();
  binder_.Text(w, form.Label2, "Label2");
  binder_.Text(w, form.Label1, "Label1");
  binder_.Progress(w, form.ProgressBar1, "ProgressBar1");
  binder_.Text(w, form.Label3, "Label3");
  binder_.Progress(w, form.ProgressBar2, "ProgressBar2");
  binder_.Image(w, form.Image6, "Image6", BuiltInPicture(BuiltIn::Preparing));
}

}  // namespace wux::win32
