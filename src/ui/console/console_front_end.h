#pragma once
// The console front end of wux-setup: the same run on a terminal or a pipe.
// Each screen is printed as text; the user answers with short commands, one
// per line; every message and question is a prompt. It needs no display and
// works over SSH, and as it reads plain lines from standard input it can be
// driven through a pipe.
//
// Answers (case does not matter; a line is trimmed of blanks):
//   message box ("OK")         any line, usually empty
//   question (Yes/No)          y, yes / n, no; empty = Yes
//   retry dialog (OK/Cancel)   o, ok / c, cancel; empty = OK
//   abort question (No/Abort)  n, no / a, abort; empty = No
//   one-line input             the text; empty keeps the text shown
//   wizard, every page         n, next (or empty) / b, back / c, cancel /
//                              i, install (Ready page) / q, close (close box)
//                              / p, print (show the page again)
//   licence page               a, accept / d, decline
//   destination page           r, browse
//   folders page               f NAME, folder NAME (program folder name;
//                              f "" for none) /
//                              a number (pick that existing folder) /
//                              s, startmenu / d, desktop (toggle the boxes)
//   install-type page          1, full / 2, network
//   ready page                 1, launch / 2, return / 3, reboot
//   Select Directory           a number (open that folder) / .. (parent) /
//                              X: (drive X) / t TEXT, type TEXT (or any line
//                              with a backslash: the path) / o, ok (or
//                              empty) / c, cancel
// At the end of input: messages pass, questions take their default button,
// retry dialogs and inputs are cancelled, a wizard page or the dialog is
// closed as by its close box. Ctrl-C on a terminal is the click on the
// preparation window (abort question) and the close box elsewhere; at a
// question or message of the install run it ends the run unfinished (the
// run is cancelled, not a success), while between the install run's steps
// it only says that the run goes on.

#include <memory>
#include <string>
#include <vector>

#include "forms/front_end.h"
#include "platform/text_output.h"
#include "ui/console/line_input.h"

namespace wux::console {

class ConsoleView;

class ConsoleFrontEnd : public InteractiveFrontEnd {
public:
  struct Options {
    bool terminal = false;  // input is typed on a terminal: answers are not echoed
  };
  ConsoleFrontEnd(LineSource& input, TextOutput& out, Options options);

  void Attach(SetupApplication& app) override { app_ = &app; }
  std::unique_ptr<FormView> CreateView(TMainSetup& form) override;
  std::unique_ptr<FormView> CreateView(TForm3& form) override;
  std::unique_ptr<FormView> CreateView(TWUX& form) override;
  std::unique_ptr<FormView> CreateView(TUnzip& form) override;
  void WaitForEvents(TForm& active, int64_t timeoutMs) override;
  ScreenSize Screen() override { return {800, 600}; }
  int64_t TickCount() override { return input_.Now(); }

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ErrorOkCancel(const std::string& text) override;
  bool WarningNoAbort(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  void ShowException(const std::string& message) override;
  void ProcessMessages() override;
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }

  // For the views: print ANSI text (converted for the terminal), ask one
  // line (UTF-8 answer converted back to ANSI).
  void Print(const std::string& ansiText);
  InputLine Ask(const std::string& ansiPrompt);
  SetupApplication& App() const { return *app_; }

private:
  static ConsoleView* ViewOf(TForm& form);
  // A question with named answers; returns the index of the answer given.
  size_t Choose(const std::string& text, const std::string& hint, const std::vector<std::vector<std::string>>& answers,
                size_t byDefault, size_t atEnd, size_t onInterrupt);

  // Ctrl-C at a question or message of the install run ends the run there,
  // as cancelled (EAbort); elsewhere it returns.
  void StopInstallOnInterrupt();

  LineSource& input_;
  TextOutput& out_;
  Options options_;
  SetupApplication* app_ = nullptr;
  bool terminated_ = false;
  bool inputEnded_ = false;
  TForm* endedOn_ = nullptr;
};

}  // namespace wux::console
