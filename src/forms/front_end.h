#pragma once
// How a toolkit shows the setup program's forms.
//
// The forms (TMainSetup, TUnzip, TWUX, TForm3 in this folder) keep every
// control as plain state and do all the work in their handlers, which are
// named as the forms bind them (nextClick, FormShow, Timer1Timer, ...). The
// application object (SetupApplication) owns the forms, runs the message
// loops and fires the form timers. A front end adds what needs a screen:
//
//   FrontEnd     the event source of the message loops, a view factory, the
//                clock of the timers, the screen size and text measurement;
//   FormView     one per form: shows the form's controls and passes the
//                user's actions to the form's handlers;
//   UiPort       (platform/ui_port.h) the message and question boxes,
//                ProcessMessages and Terminate.
// A GUI or console front end implements all three (InteractiveFrontEnd);
// unattended runs and tests pair a headless FrontEnd with another UiPort.
//
// One thread does everything. A loop of the application looks like this:
//
//   until the form is closed (or the application terminated):
//     fire the next due timer of a live form, if any, else
//     FrontEnd::WaitForEvents(activeForm, milliseconds until the next timer)
//
// WaitForEvents waits for user input (or the timeout) and delivers what came
// to the views, whose event code calls the forms' handlers through
// SetupApplication::Dispatch. Handlers may show another form modally
// (nested loop) and may run long work that calls UiPort::ProcessMessages at
// fixed points; ProcessMessages delivers pending input the same way (so the
// abort click of the preparation stage is handled in the middle of an
// expansion) and refreshes the views.
//
// What a view must do:
//   - Show(): the form has become visible (its FormShow handler has run):
//     create or show the window with the form's Caption, ClientWidth x
//     ClientHeight, BorderStyle, CloseBox, StayOnTop, Position and
//     WindowState, and every control's state. The main form is shown
//     maximised and borderless; report the size actually given through
//     Dispatch([&]{ form.SetBounds(...); }), which runs its FormResize.
//   - Hide(): the form was closed or its modal run ended; hide the window.
//   - Refresh(): bring every widget in line with the model: captions, texts,
//     lines, checked, enabled, visible, positions, fonts, colours, page
//     index, progress positions, the form's bounds. It is called after every
//     dispatched handler, on Repaint/Update, and should be called by the
//     front end's ProcessMessages for visible forms; it may come before
//     Show() while the form's FormShow handler runs. It must not call
//     handlers (filling a widget must not echo a change back as user input).
//   - User input goes back to the model before the handler runs: typed text
//     into TEdit::Text / TMemo::Lines, a ticked box into TCheckBox::Checked,
//     a picked radio button through TRadioButton::Check(), a selected list
//     entry into TListBox::ItemIndex, a folder picked in the folder list
//     through TDirectoryListBox::SetDirectory/OpenItem, a drive through
//     TDriveComboBox::SetDrive. Then the handler, e.g.
//       app.Dispatch([&]{ wizard.nextClick(); });
//     Dispatch shows an exception that leaves a handler through
//     UiPort::ShowException (the application's default handler) and then
//     refreshes the views.
//   - The close box (or Alt+F4, Esc where the platform closes with it) calls
//     form.CloseRequest() through Dispatch; the form decides (the wizard
//     ignores it during the install run, the preparation window always).
//   - While a form is shown modally, the other forms take no input.
//
// Which handler each control's action calls is listed with each form
// (main_setup.h, unzip.h, wizard.h, select_directory.h).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui_port.h"

namespace wux {

class SetupApplication;
class TForm;
class TMainSetup;
class TForm3;
class TWUX;
class TUnzip;
struct TFont;
struct TPicture;

class FormView {
public:
  virtual ~FormView() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Refresh() = 0;
};

struct ScreenSize {
  int width = 1024;
  int height = 768;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

class FrontEnd {
public:
  virtual ~FrontEnd() = default;

  // Called once by the application object that uses this front end.
  virtual void Attach(SetupApplication& /*app*/) {}

  // A view for each form, made when the form is created; nullptr for none.
  virtual std::unique_ptr<FormView> CreateView(TMainSetup&) { return nullptr; }
  virtual std::unique_ptr<FormView> CreateView(TForm3&) { return nullptr; }
  virtual std::unique_ptr<FormView> CreateView(TWUX&) { return nullptr; }
  virtual std::unique_ptr<FormView> CreateView(TUnzip&) { return nullptr; }

  // Waits until the user has done something that the views passed on to the
  // forms, or until timeoutMs milliseconds have passed (-1: no timeout), and
  // returns. `active` is the form that takes input: the innermost modal form,
  // else the main form. A front end that will never deliver further input
  // (input closed, script done) terminates the application through its UiPort
  // or closes the active form, so the loops end.
  virtual void WaitForEvents(TForm& active, int64_t timeoutMs) = 0;

  // The clock of the form timers, in milliseconds.
  virtual int64_t TickCount();

  // The size of the screen the main form is maximised on.
  virtual ScreenSize Screen() { return {}; }

  // The extent of a line of ANSI text in a font; labels that size themselves
  // to their text take it. The default estimates from the font height.
  virtual TextExtent MeasureText(const TFont& font, const std::string& text);

  // Whether the views can draw this picture; a picture they cannot draw is
  // left out rather than shown as an empty frame.
  virtual bool CanShowPicture(const TPicture& /*picture*/) { return true; }
};

// A front end that also answers the message and question boxes: the Qt and
// console front ends.
class InteractiveFrontEnd : public FrontEnd, public UiPort {};

}  // namespace wux
