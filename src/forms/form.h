#pragma once
// The base of the four forms: window settings, visibility, modal showing and
// closing with the rules of the platform's forms, and the link to the view
// that a front end supplies.

#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"

namespace wux {

class FormView;
class SetupApplication;

// A form operation the form's state does not allow ("Cannot make a visible window modal").
WUX_DECLARE_EXCEPTION(EInvalidOperation, Exception);

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3 };
enum class TCloseAction { caNone, caHide, caFree };
enum class TBorderStyle { bsNone, bsDialog, bsToolWindow };
enum class TPosition { poDesigned, poScreenCenter };
enum class TWindowState { wsNormal, wsMaximized };

class TForm {
public:
  explicit TForm(SetupApplication& app, std::string name);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Window settings (read by views).
  const std::string Name;  // the instance name: "MainSetup", "Form3", "WUX", "Unzip"
  std::string Caption;
  TBorderStyle BorderStyle = TBorderStyle::bsDialog;
  bool CloseBox = true;  // the caption has a close box
  bool StayOnTop = false;
  TPosition Position = TPosition::poScreenCenter;
  TWindowState WindowState = TWindowState::wsNormal;
  TFont Font;
  TColor Color = clBtnFace;
  // Outer bounds on the screen and the client area. The form keeps them
  // consistent with an assumed frame; a view that knows the real frame
  // reports the bounds it got through SetBounds.
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;

  TModalResult ModalResult = mrNone;
  bool Visible() const { return visible_; }
  bool Modal() const { return modal_; }

  // Shows the form modally and runs the application's message loop until
  // the form is closed; returns its ModalResult.
  int ShowModal();
  // Makes the form visible (its FormShow runs first) or hides it.
  void Show();
  void Hide();
  // Closes the form: a modal form ends its modal loop (its close handlers run
  // there); another form runs its close handlers and hides, and the main
  // form ends the application.
  void Close();
  // The user asks to close the window (close box, Alt+F4): Close() unless
  // the form refuses. Views call this, never Close().
  virtual void CloseRequest();
  // Moves or resizes the window; a new size runs the form's resize handler.
  void SetBounds(int left, int top, int width, int height);
  // Asks the view to show the controls' current state now.
  void Repaint();
  void Update() { Repaint(); }

  SetupApplication& App() const { return app_; }
  FormView* View() const { return view_.get(); }
  void SetView(std::unique_ptr<FormView> view);
  const std::vector<TTimer*>& Timers() const { return timers_; }

  // Called by the modal loop when ModalResult is set: the close query and
  // close handlers; a refused close resets ModalResult.
  void CloseModal();

protected:
  // The frame an undecorated size gets around its client area.
  int FrameWidth() const;
  int FrameHeight() const;
  void SetClientSize(int width, int height);
  void AddTimer(TTimer& timer) { timers_.push_back(&timer); }

  virtual void DoCreate() {}
  virtual void DoShow() {}
  virtual void DoCloseQuery(bool& /*canClose*/) {}
  virtual void DoClose(TCloseAction& /*action*/) {}
  virtual void DoResize() {}

private:
  friend class SetupApplication;
  SetupApplication& app_;
  std::unique_ptr<FormView> view_;
  std::vector<TTimer*> timers_;
  bool visible_ = false;
  bool modal_ = false;
};

}  // namespace wux
