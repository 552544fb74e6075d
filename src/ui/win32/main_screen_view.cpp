#include "forms/main_setup.h"
#include "ui/win32/win32_front_end.h"
#include "ui/win32/win32_views.h"

namespace wux::win32 {

MainScreenView::MainScreenView(Win32FrontEnd& front, TMainSetup& form) : Win32FormView(front, form), main_(form) {
  window_->onCloseRequest = [this] { Dispatch([this] { main_.CloseRequest(); }); };
  window_->onResized = [this] { ReportBounds(); };

  auto* gradient =
      binder_.Plain(std::make_unique<GradientPanel>(form.MainScreen), Window(), form.MainScreen, "MainScreen");
  // Shared, so the copied sync closure keeps one remembered pair across calls. It starts at the
  // form's colours, so the first sync causes no extra repaint.
  auto colours = std::make_shared<std::pair<TColor, TColor>>(form.MainScreen.StartColor, form.MainScreen.EndColor);
  binder_.Add([gradient, &form, colours] {
    const std::pair<TColor, TColor> now{form.MainScreen.StartColor, form.MainScreen.EndColor};
    if (now == *colours) return;
    *colours = now;
    // The labels and the icon show the gradient through: they repaint too.
    ::RedrawWindow(gradient->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  });
  const HWND surface = gradient->Handle();
  binder_.ShadowText(surface, form.Setup_Header, "Setup_Header");
  binder_.ShadowText(surface, form.Setup_Header2, "Setup_Header2");
  PictureBox* icon = binder_.Image(surface, form.Image1, "Image1", BuiltInPicture(BuiltIn::SetupIcon));
  icon->onDoubleClick = [this] { Dispatch([this] { main_.Image1DblClick(); }); };
  binder_.Text(surface, form.Setup_Copyright, "Setup_Copyright");
  auto* panel = binder_.Plain(std::make_unique<Panel>(Panel::Look::Raised), surface, form.bitmapscreen, "bitmapscreen");
  panel->background = [&form] { return ToColorRef(form.bitmapscreen.Color); };
  binder_.Image(panel->Handle(), form.Image2, "Image2", nullptr);
}

void MainScreenView::ShowWindow() {
  ::SetWindowPos(Window(), nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(Window(), SW_SHOWMAXIMIZED);
  ::SetForegroundWindow(Window());
  // Called after the window is shown, because ReportBounds returns early while the window is
  // hidden.
  ReportBounds();
  ::UpdateWindow(Window());
}

void MainScreenView::ReportBounds() {
  if (!main_.Visible() || !::IsWindowVisible(Window())) return;
  RECT device{};
  ::GetWindowRect(Window(), &device);
  const Scale& scale = front_.Scaling();
  const RECT frame{scale.Model(device.left), scale.Model(device.top), scale.Model(device.right),
                   scale.Model(device.bottom)};
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // If the model already holds these exact Left, Top, Width and Height, nothing is dispatched. A
  // resize that converts back to the same model units therefore does not call into the form again.
  if (frame.left == main_.Left && frame.top == main_.Top && width == main_.Width && height == main_.Height) return;
  Dispatch([this, frame, width, height] { main_.SetBounds(frame.left, frame.top, width, height); });
}

}  // namespace wux::win32
