#pragma once
// What the setup logic needs of a user interface besides the forms
// themselves: message and question boxes, a one-line input, letting pending
// window messages through, and ending the application. The Qt and console
// front ends implement it; ScriptedUi answers from a queue for tests and
// unattended runs.

#include <string>

namespace wux {

// The application's title: caption of the task-bar button and of every
// plain message box.
inline constexpr char kApplicationTitle[] = "WUX - Setup";

class UiPort {
public:
  virtual ~UiPort() = default;

  // Plain message: application title, no icon, one "OK" button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Question box: caption "Confirm", question icon, "&Yes" (default) and
  // "&No" (also Esc). True for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // Error box with "OK" and "Cancel". True for OK.
  virtual bool ErrorOkCancel(const std::string& text) = 0;
  // Warning box with "No" and "Abort". True for Abort.
  virtual bool WarningNoAbort(const std::string& text) = 0;
  // One-line input dialog; value is the initial text and, on OK, the
  // answer. True for OK.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
  // The application's default handler for an exception that left an event
  // handler: an error box with the exception's message.
  virtual void ShowException(const std::string& message) = 0;
  // A notice that needs no answer and does not stop the run (something left
  // out, something the user may want to know). The default writes it to
  // standard error; an unattended run also logs it.
  virtual void Warn(const std::string& text);
  // Let pending window messages through once (repaint, clicks).
  virtual void ProcessMessages() = 0;
  // Ask the application to end once the current handler returns.
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
};

}  // namespace wux
