#pragma once
// The base of the four form views: one top-level window per form with the
// form's caption, border, close box, stacking and position; while the form
// is shown modally the other windows of the run take no input. A Binder
// keeps the controls' windows in step with the model.
//
// A form with a keyboard description (forms/keyboard.h) gets its dialog
// keys here rather than from the system's dialog manager: Tab and Shift+Tab,
// Enter, Esc, the arrows in radio groups and the Alt+letter accelerators
// all follow the description, and the focus is kept on a control that is
// shown: it moves before the control that has it is hidden or disabled, and
// to the page's first control when a page shows.

#include <windows.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "forms/form.h"
#include "forms/front_end.h"
#include "forms/keyboard.h"
#include "ui/win32/win32_binder.h"

namespace wux::win32 {

class Win32FrontEnd;

class Win32FormView : public FormView {
public:
  Win32FormView(Win32FrontEnd& front, TForm& form, std::unique_ptr<FormKeyboard> keys = nullptr);
  ~Win32FormView() override;

  void Show() override;
  void Hide() override;
  void Refresh() override;
  HWND Window() const { return window_->Handle(); }
  // The DPI changed: bounds, fonts and pictures again at the new one.
  void Rescale();

  // A key message for this form's window or one of its controls: true when
  // it was a dialog key and has been handled. Forms without a keyboard
  // description handle none.
  bool DialogKey(MSG& msg);

protected:
  // Runs a handler of the form as the platform runs event handlers.
  void Dispatch(const std::function<void()>& handler);
  // Places and shows the window; the main screen covers the screen instead.
  virtual void ShowWindow();
  virtual void RefreshBounds();
  // After a change of DPI, once the windows have their new sizes.
  virtual void Rescaled() {}

  Win32FrontEnd& front_;
  TForm& form_;
  std::unique_ptr<FormKeyboard> keys_;
  // The binder owns the objects behind the control windows; the form's
  // window, and with it every control window, goes first.
  Binder binder_;
  std::unique_ptr<FormWindow> window_;

private:
  // Whether this form's window is the active one (the focus is in it).
  bool Active() const;
  // Puts the focus where the description wants it.
  void PlaceFocus(const TControl* focused);
  void MoveFocus(int step);
  void Press(const TButton* button);

  std::tuple<int, int, int, int> placed_{-1, -1, -1, -1};
  std::vector<HWND> disabled_;           // windows this modal form took input from
  const TControl* lastFocus_ = nullptr;  // the control that had the focus when the window was deactivated
  bool parking_ = false;                 // the focus rests on the form window during a refresh
};

}  // namespace wux::win32
