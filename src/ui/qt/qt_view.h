#pragma once
// The base of the four form views: one top-level window per form with the
// form's caption, border, close box, stacking and position, shown modally
// when the form is, and a Binder that keeps the controls' widgets in step
// with the model.
//
// A form with a keyboard description (forms/keyboard.h) gets Enter and Esc
// from it (the focused push button or the default one; the cancel button),
// its Tab chain, and the focus placed on a control that is shown: the
// page's first control when a page shows, and the control that had it
// after a message box over the window has closed.

#include <QPointer>
#include <QWidget>
#include <tuple>

#include "forms/form.h"
#include "forms/front_end.h"
#include "forms/keyboard.h"
#include "ui/qt/qt_binder.h"

namespace wux::qt {

class QtFrontEnd;

class QtFormView : public FormView {
public:
  QtFormView(QtFrontEnd& front, TForm& form, std::unique_ptr<FormKeyboard> keys = nullptr);
  ~QtFormView() override;

  void Show() override;
  void Hide() override;
  void Refresh() override;
  QWidget* Window() const { return window_; }

protected:
  // Makes the form's window; the flags follow the form's border settings.
  template <class W>
  W* MakeWindow() {
    auto* window = new W();
    window->onKey = [this](QKeyEvent* event) { return DialogKey(event); };
    SetWindow(window);
    return window;
  }
  // Enter and Esc that no control took; true when handled.
  bool DialogKey(QKeyEvent* event);
  // The views build their tab chain once their controls are made.
  void ChainTabOrder() { binder_.ChainTabOrder(); }
  // Runs a handler of the form as the platform runs event handlers.
  void Dispatch(const std::function<void()>& handler);
  // Places and shows the window; the main screen covers the screen instead.
  virtual void ShowWindow();
  virtual void RefreshBounds();

  QtFrontEnd& front_;
  TForm& form_;
  std::unique_ptr<FormKeyboard> keys_;
  Binder binder_;

private:
  void SetWindow(QWidget* window);
  // Gives a control the focus (nothing for nullptr).
  void FocusOn(const TControl* target);
  QPointer<QWidget> window_;
  std::tuple<int, int, int, int> placed_{-1, -1, -1, -1};
};

}  // namespace wux::qt
