/*
 * Implements the form base: outer and client bounds kept in step with an assumed frame, showing
 * and hiding through the view, modal runs on the application's modal stack, and closing. ShowModal
 * pushes the form, shows it and runs the application's loop. That loop calls CloseModal once
 * ModalResult is set, which is why Close on a modal form only sets mrCancel and leaves the close
 * handlers to run there.
 */
#include "forms/form.h"

#include "forms/front_end.h"
#include "forms/setup_application.h"

namespace wux {

TForm::TForm(SetupApplication& app, std::string name) : Name(std::move(name)), app_(app) {}

TForm::~TForm() = default;

void TForm::SetView(std::unique_ptr<FormView> view) { view_ = std::move(view); }

// Frames are 6 pixels wide for every style but bsNone. Tool windows are 22 pixels taller than
// their client area and dialogs 25.
int TForm::FrameWidth() const { return BorderStyle == TBorderStyle::bsNone ? 0 : 6; }

int TForm::FrameHeight() const {
  switch (BorderStyle) {
    case TBorderStyle::bsNone: return 0;
    case TBorderStyle::bsToolWindow: return 22;
    case TBorderStyle::bsDialog: return 25;
  }
  return 0;
}

// A dialog with a 400x300 client area becomes 406x325 outside.
void TForm::SetClientSize(int width, int height) {
  ClientWidth = width;
  ClientHeight = height;
  Width = width + FrameWidth();
  Height = height + FrameHeight();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // Compared before the assignment, so a move alone does not run DoResize.
  const bool resized = width != Width || height != Height;
  Left = left;
  Top = top;
  Width = width;
  Height = height;
  ClientWidth = width - FrameWidth();
  ClientHeight = height - FrameHeight();
  if (resized) DoResize();
}

void TForm::Show() {
  if (visible_) return;
  visible_ = true;
  // DoShow runs before the placement and before the view appears. A maximised form goes through
  // SetBounds, which may run DoResize. Centring a 406x325 form on a 1024x768 screen gives Left 309
  // and Top 221.
  DoShow();
  const ScreenSize screen = app_.Front().Screen();
  if (WindowState == TWindowState::wsMaximized) {
    SetBounds(0, 0, screen.width, screen.height);
  } else if (Position == TPosition::poScreenCenter) {
    Left = (screen.width - Width) / 2;
    Top = (screen.height - Height) / 2;
  }
  if (view_) view_->Show();
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (view_) view_->Hide();
}

int TForm::ShowModal() {
  if (visible_ || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  ModalResult = mrNone;
  modal_ = true;
  app_.PushModal(*this);
  // The catch path undoes the steps in the same order as the normal path, so an exception from
  // Show or the loop still leaves the modal stack balanced before it is rethrown.
  try {
    Show();
    app_.RunModalLoop(*this);
  } catch (...) {
    Hide();
    app_.PopModal();
    modal_ = false;
    throw;
  }
  Hide();
  app_.PopModal();
  modal_ = false;
  return ModalResult;
}

void TForm::Close() {
  if (modal_) {
    ModalResult = mrCancel;
    return;
  }
  bool canClose = true;
  DoCloseQuery(canClose);
  if (!canClose) return;
  // DoClose starts from caHide. caNone keeps the form open, and closing the main form ends the
  // application.
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  if (action == TCloseAction::caNone) return;
  Hide();
  if (app_.MainForm() == this) app_.Terminate();
}

void TForm::CloseRequest() { Close(); }

void TForm::CloseModal() {
  try {
    // Starts from caNone, so a refused close query resets ModalResult and the modal loop carries
    // on. An exception is shown through the UiPort and resets ModalResult as well.
    TCloseAction action = TCloseAction::caNone;
    bool canClose = true;
    DoCloseQuery(canClose);
    if (canClose) {
      action = TCloseAction::caHide;
      DoClose(action);
    }
    if (action == TCloseAction::caNone) ModalResult = mrNone;
  } catch (const std::exception& e) {
    ModalResult = mrNone;
    app_.Ui().ShowException(e.what());
  }
}

void TForm::Repaint() {
  // Does nothing while the form is hidden or has no view.
  if (view_ && visible_) view_->Refresh();
}

}  // namespace wux
