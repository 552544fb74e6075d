#pragma once
// Makes the Win32 window of each model control and keeps the two in step.
//
// Each method creates the window for one control (marked with the
// control's name, so the test driver finds it), registers how the window is
// brought in line with the model (Sync) and wires the user's input: typed
// text, ticks and picks go into the model; clicks run the form's handler
// through SetupApplication::Dispatch. Sync never reports a change back as
// input. The binder owns the window objects of our own classes and the
// hooks of the system controls; the form view destroys the windows first.
//
// With a form's keyboard (forms/keyboard.h) the buttons show their
// accelerator letters, the default button its frame, and only the radio
// button a Tab reaches is a tab stop; the binder knows which window shows
// which control, so the view can move the focus by the description.

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "forms/controls.h"
#include "ui/win32/win32_window.h"

namespace wux {
class FormKeyboard;
class SetupApplication;
}  // namespace wux

namespace wux::win32 {

class Binder {
public:
  Binder(SetupApplication& app, FontCache& fonts) : app_(app), fonts_(fonts) {}
  ~Binder();
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  // The form's keyboard, set before the controls are made; it outlives the binder.
  void SetKeyboard(const FormKeyboard* keys) { keys_ = keys; }

  Label* Text(HWND parent, TLabel& label, const char* name);
  Label* ShadowText(HWND parent, TRxLabel& label, const char* name);
  HWND Memo(HWND parent, TMemo& memo, const char* name);
  HWND Edit(HWND parent, TEdit& edit, const char* name);
  // A push button; a click (or its accelerator) runs `handler` as an event
  // handler of the form.
  HWND Button(HWND parent, TButton& button, const char* name, std::function<void()> handler);
  HWND CheckBox(HWND parent, TCheckBox& box, const char* name);
  HWND Radio(HWND parent, TRadioButton& radio, const char* name);
  // A list box; a double-click selects the entry and runs `onDoubleClick`.
  HWND ListBox(HWND parent, TListBox& list, const char* name, std::function<void()> onDoubleClick);
  HWND Progress(HWND parent, TProgressBar& bar, const char* name);
  Panel* Group(HWND parent, TGroupBox& group, const char* name);
  // An image: the model's picture once one is loaded, else `builtIn`.
  PictureBox* Image(HWND parent, TImage& image, const char* name, std::shared_ptr<const Picture> builtIn);
  // A container window of ours at fixed bounds (notebook pages).
  template <class W>
  W* Make(std::unique_ptr<W> window, HWND parent, const RECT& bounds, const char* name) {
    W* made = Own(std::move(window));
    made->Create(L"WuxPanel", WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, parent, bounds);
    Name(made->Handle(), name);
    return made;
  }
  // A window of ours that shows only the bounds, visibility and enabled
  // state of a control (panels, the gradient).
  template <class W>
  W* Plain(std::unique_ptr<W> window, HWND parent, const TControl& control, const char* name) {
    W* made = Make(std::move(window), parent, BoundsOf(control), name);
    Add([this, handle = made->Handle(), &control] { SyncControl(handle, control); });
    return made;
  }
  // A system control of `className`, created at the control's bounds.
  HWND System(const wchar_t* className, HWND parent, const TControl& control, const char* name, DWORD style,
              DWORD exStyle = 0);
  // Marks a window with a model name (SetControlName); the atom goes with the binder.
  void Name(HWND window, const char* name);
  // Hooks for the notifications of a system control, kept by the binder.
  ControlHooks& Hooks(HWND control);

  void Add(std::function<void()> sync) { syncs_.push_back(std::move(sync)); }
  // Brings every window in line with its control.
  void Sync();
  bool Syncing() const { return syncing_; }

  // The window of a control and the control of a window (nullptr for none).
  HWND WindowOf(const TControl& control) const;
  const TControl* ControlOf(HWND window) const;
  // Shows `control` in `window` (a window made for another control's bounds).
  void Register(HWND window, const TControl& control);
  // The button a window shows, when it is one of the form's push buttons.
  const TButton* PushButtonOf(HWND window) const;
  // Presses a control: a push button runs its handler, a check box or
  // radio button is clicked. An accelerator also gives the control the
  // focus (`focus`); check boxes and radio buttons always take it.
  void Press(const TControl& control, bool focus = false);

  // Bounds, visibility and enabled state; `size` (in pixels of the screen)
  // replaces the control's size for windows that size themselves.
  void SyncControl(HWND window, const TControl& control, SIZE size = {}) const;
  // A control's bounds in pixels of the screen.
  RECT BoundsOf(const TControl& control) const;
  const Scale& Scaling() const { return fonts_.Scaling(); }
  SetupApplication& App() const { return app_; }
  FontCache& Fonts() const { return fonts_; }
  // Runs a handler of the form as the platform runs event handlers.
  void Handle(const std::function<void()>& handler);

private:
  template <class W>
  W* Own(std::unique_ptr<W> window) {
    W* raw = window.get();
    windows_.push_back(std::move(window));
    return raw;
  }
  void SetFont(HWND window, const TFont& font);
  void SetText(HWND window, const std::wstring& text);
  // A check box or radio button: bounds, caption and tick.
  void SyncTick(HWND window, const TControl& control, const std::string& caption, bool checked);
  // The caption with its accelerator letter marked.
  std::wstring ShownCaption(const TControl& control, const std::string& caption) const;

  SetupApplication& app_;
  FontCache& fonts_;
  BrushCache brushes_;
  std::vector<std::function<void()>> syncs_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<ControlHooks>> hooks_;
  std::vector<ATOM> names_;
  std::vector<std::pair<const TButton*, std::function<void()>>> buttons_;
  std::vector<std::pair<HWND, const TControl*>> controls_;
  const FormKeyboard* keys_ = nullptr;
  int nextId_ = 1000;
  bool syncing_ = false;
};

}  // namespace wux::win32
