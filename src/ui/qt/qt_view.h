#pragma once
// The base of the four form views: one top-level window per form with the
// form's caption, border, close box, stacking and position, shown modally
// when the form is, and a Binder that keeps the controls' widgets in step
// with the model.

#include <QPointer>
#include <QWidget>
#include <tuple>

#include "forms/form.h"
#include "forms/front_end.h"
#include "ui/qt/qt_binder.h"

namespace wux::qt {

class QtFrontEnd;

class QtFormView : public FormView {
public:
  QtFormView(QtFrontEnd& front, TForm& form);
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
    SetWindow(window);
    return window;
  }
  // Runs a handler of the form as the platform runs event handlers.
  void Dispatch(const std::function<void()>& handler);
  // Places and shows the window; the main screen covers the screen instead.
  virtual void ShowWindow();
  virtual void AfterShow() {}
  virtual void RefreshBounds();

  QtFrontEnd& front_;
  TForm& form_;
  Binder binder_;

private:
  void SetWindow(QWidget* window);
  QPointer<QWidget> window_;
  std::tuple<int, int, int, int> placed_{-1, -1, -1, -1};
};

}  // namespace wux::qt
