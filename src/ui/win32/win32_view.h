#pragma once
// The base of the four form views: one top-level window per form with the
// form's caption, border, close box, stacking and position; while the form
// is shown modally the other windows of the run take no input. A Binder
// keeps the controls' windows in step with the model.

#include <windows.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "forms/form.h"
#include "forms/front_end.h"
#include "ui/win32/win32_binder.h"

namespace wux::win32 {

class Win32FrontEnd;

class Win32FormView : public FormView {
public:
  Win32FormView(Win32FrontEnd& front, TForm& form);
  ~Win32FormView() override;

  void Show() override;
  void Hide() override;
  void Refresh() override;
  HWND Window() const { return window_->Handle(); }

protected:
  // Runs a handler of the form as the platform runs event handlers.
  void Dispatch(const std::function<void()>& handler);
  // Places and shows the window; the main screen covers the screen instead.
  virtual void ShowWindow();
  virtual void AfterShow() {}
  virtual void RefreshBounds();

  Win32FrontEnd& front_;
  TForm& form_;
  // Declared before the binder: the windows go before the objects behind them.
  Binder binder_;
  std::unique_ptr<FormWindow> window_;

private:
  std::tuple<int, int, int, int> placed_{-1, -1, -1, -1};
  std::vector<HWND> disabled_;  // windows this modal form took input from
};

}  // namespace wux::win32
