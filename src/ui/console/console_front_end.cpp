/*
 * Runs the setup forms from lines of text. WaitForEvents has the active form's ConsoleView print
 * its page and ask for an answer, then hands the answer to the view or dispatches its end-of-input
 * or interrupt handling through the application. Message boxes and questions go through Choose and
 * Ask, which convert between the terminal's UTF-8 and setup's ANSI text. WaitForEvents and App()
 * need Attach first. inputEnded_ and endedOn_ record where the input ended, so the same form is
 * not asked again forever.
 */
#include "ui/console/console_front_end.h"

#include "forms/main_setup.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "forms/unzip.h"
#include "forms/wizard.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/host.h"
#include "platform/terminal_text.h"
#include "ui/console/console_views.h"

namespace wux::console {

ConsoleFrontEnd::ConsoleFrontEnd(LineSource& input, TextOutput& out, Options options)
    : input_(input), out_(out), options_(options) {}

std::unique_ptr<FormView> ConsoleFrontEnd::CreateView(TMainSetup& form) { return MakeMainView(*this, form); }
std::unique_ptr<FormView> ConsoleFrontEnd::CreateView(TForm3& form) { return MakeSelectDirectoryView(*this, form); }
std::unique_ptr<FormView> ConsoleFrontEnd::CreateView(TWUX& form) { return MakeWizardView(*this, form); }
std::unique_ptr<FormView> ConsoleFrontEnd::CreateView(TUnzip& form) { return MakeUnzipView(*this, form); }

// Null when the form has no view or its view is not a console one.
ConsoleView* ConsoleFrontEnd::ViewOf(TForm& form) { return dynamic_cast<ConsoleView*>(form.View()); }

// Captions, the licence and every name come from the set: whatever control
// characters they hold are shown, not sent to the terminal.
void ConsoleFrontEnd::Print(const std::string& ansiText) {
  out_ << TerminalText(AnsiToUtf8(ansiText), TextLayout::Lines) << kFlush;
}

InputLine ConsoleFrontEnd::Ask(const std::string& ansiPrompt) {
  for (;;) {
    Print(ansiPrompt);
    InputLine line = input_.ReadLine();
    std::string unheld;
    if (line.kind == InputLine::Kind::Line) {
      // A terminal does not show piped answers, so they are written out to keep the transcript
      // readable.
      if (!options_.terminal) out_ << line.text;
      try {
        line.text = Utf8ToAnsiChecked(line.text);
      } catch (const ECodePageText& e) {
        unheld = e.what();
      }
    } else if (line.kind == InputLine::Kind::EndOfInput) {
      inputEnded_ = true;
      if (!options_.terminal) out_ << "(end of input)";
    }
    out_ << "\n" << kFlush;
    if (unheld.empty()) return line;
    // Setup's names and paths are 8-bit text: an answer it cannot hold is
    // asked again rather than taken with '?' in its place.
    out_ << "That answer cannot be taken: " << unheld << ".\n" << kFlush;
  }
}

void ConsoleFrontEnd::WaitForEvents(TForm& active, int64_t timeoutMs) {
  ConsoleView* view = ViewOf(active);
  // An interrupt comes before any wait. Without a console view there is nothing to hand it to, so
  // the run ends.
  if (TakeInterrupt()) {
    if (view)
      app_->Dispatch([view] { view->Interrupt(); });
    else
      Terminate();
    return;
  }
  if (timeoutMs >= 0) {
    // A wait with a timeout only sleeps; no prompt is shown.
    input_.Sleep(timeoutMs);
    return;
  }
  // Nothing will happen without an answer: a form that takes none, or one
  // that did not close when the input ended, ends the run.
  if (!view || !view->TakesInput() || (inputEnded_ && endedOn_ == &active)) {
    Terminate();
    return;
  }
  view->PrintIfChanged();
  const InputLine line = Ask(view->Choices());
  switch (line.kind) {
    case InputLine::Kind::EndOfInput:
      // Remembered so that the run ends, instead of asking again, if this form is still the active
      // one next time round.
      endedOn_ = &active;
      app_->Dispatch([view] { view->EndOfInput(); });
      break;
    case InputLine::Kind::Interrupt: app_->Dispatch([view] { view->Interrupt(); }); break;
    case InputLine::Kind::Line:
      // Handle returns false for an answer it does not take. The refusal is printed, and the next
      // wait asks the same page again.
      if (!view->Handle(line.text)) Print(view->Refusal(line.text));
      break;
  }
}

size_t ConsoleFrontEnd::Choose(const std::string& text, const std::string& hint,
                               const std::vector<std::vector<std::string>>& answers, size_t byDefault, size_t atEnd,
                               size_t onInterrupt) {
  for (;;) {
    const InputLine line = Ask(text + " " + hint + " ");
    if (line.kind == InputLine::Kind::EndOfInput) return atEnd;
    if (line.kind == InputLine::Kind::Interrupt) {
      // During the install run this throws EAbort and does not return.
      StopInstallOnInterrupt();
      return onInterrupt;
    }
    const Command c = ParseCommand(line.text);
    // An empty line takes byDefault, and an answer word matches only when it stands alone, so "yes
    // please" is asked again.
    if (c.word.empty()) return byDefault;
    for (size_t i = 0; i < answers.size(); ++i)
      for (const std::string& a : answers[i])
        if (c.word == a && c.rest.empty()) return i;
    Print("Please answer " + hint + ".\n");
  }
}

void ConsoleFrontEnd::ShowMessage(const std::string& text) {
  if (Ask("\n" + text + " [OK] ").kind == InputLine::Kind::Interrupt) StopInstallOnInterrupt();
}

void ConsoleFrontEnd::StopInstallOnInterrupt() {
  if (!app_ || !app_->WUX().InstallRunning) return;
  TWUX& wizard = app_->WUX();
  // Nothing is restarted after an install that did not end.
  wizard.reboot.Checked = false;
  // The command that removes what the run installed, with the prefix it used.
  const std::string prefix = Host().prefix.empty() ? "" : " --prefix \"" + Utf8ToAnsi(Host().prefix) + "\"";
  Print("\nSetup was interrupted: the installation is not complete. wux-setup" + prefix + " --uninstall \"" +
        wizard.Label1.Caption + "\" removes what it installed.\n");
  Terminate();
  throw EAbort("Setup was interrupted");
}

bool ConsoleFrontEnd::Confirm(const std::string& text) {
  // Yes is answer 0, so an empty line or the end of input confirms and Ctrl-C counts as No.
  return Choose("\nConfirm: " + text, "[Yes/no]", {{"y", "yes"}, {"n", "no"}}, 0, 0, 1) == 0;
}

bool ConsoleFrontEnd::ErrorOkCancel(const std::string& text) {
  // The end of input and Ctrl-C both cancel.
  return Choose("\nError: " + text, "[OK/cancel]", {{"o", "ok"}, {"c", "cancel"}}, 0, 1, 1) == 0;
}

bool ConsoleFrontEnd::WarningNoAbort(const std::string& text) {
  // True means abort: an empty line or the end of input answers No, and Ctrl-C aborts.
  return Choose("\nWarning: " + text, "[No/abort]", {{"n", "no"}, {"a", "abort"}}, 0, 0, 1) == 1;
}

bool ConsoleFrontEnd::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  const InputLine line = Ask("\n" + caption + "\n" + prompt + " [" + value + "] ");
  if (line.kind != InputLine::Kind::Line) return false;
  // An empty answer keeps the value shown in brackets.
  if (!line.text.empty()) value = line.text;
  return true;
}

// Any answer, Ctrl-C included, only closes the message.
void ConsoleFrontEnd::ShowException(const std::string& message) { Ask("\nError: " + message + " [OK] "); }

void ConsoleFrontEnd::ProcessMessages() {
  if (!app_) return;
  if (InterruptPending()) {
    TForm* active = app_->ActiveForm();
    if (ConsoleView* view = active ? ViewOf(*active) : nullptr) {
      // The interrupt is taken only when a console view can handle it; otherwise it stays pending
      // for WaitForEvents.
      TakeInterrupt();
      app_->Dispatch([view] { view->Interrupt(); });
    }
  }
  app_->RefreshViews();
}

}  // namespace wux::console
