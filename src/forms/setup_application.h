#pragma once
// The setup program as one object: the application (title, message loops,
// timers, the default exception handler) and its four forms, MainSetup,
// Form3, WUX and Unzip, created in that order. One object per run, so tests
// can make as many runs as they like.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/front_end.h"
#include "platform/ui_port.h"

namespace wux {

class TForm;
class TMainSetup;
class TForm3;
class TWUX;
class TUnzip;

class SetupApplication {
public:
  SetupApplication(FrontEnd& frontEnd, UiPort& ui);
  ~SetupApplication();
  SetupApplication(const SetupApplication&) = delete;
  SetupApplication& operator=(const SetupApplication&) = delete;

  // The program entry: sets the title, creates the four forms and runs the
  // message loop, which shows the main screen and ends when it has closed.
  void Run();
  // The second step of Run on its own: MainSetup, Form3, WUX and Unzip, each
  // with its create handler.
  void CreateForms();

  std::string Title;

  TMainSetup& MainSetup() const { return *mainSetup_; }
  TForm* MainForm() const;
  TForm3& Form3() const { return *form3_; }
  TWUX& WUX() const { return *wux_; }
  // Unzip lives until its stage is over.
  TUnzip* Unzip() const { return unzip_.get(); }
  void DestroyUnzip();

  FrontEnd& Front() const { return front_; }
  UiPort& Ui() const { return ui_; }

  // Runs an event handler: an exception that leaves it is shown by the
  // application's default handler (UiPort::ShowException), except EAbort,
  // which the user caused; then the views are refreshed.
  void Dispatch(const std::function<void()>& handler);
  void ProcessMessages() { ui_.ProcessMessages(); }
  void Terminate() { ui_.Terminate(); }
  bool Terminated() const { return ui_.Terminated(); }
  // Refreshes the view of every visible form.
  void RefreshViews();
  // The form that takes input: the innermost modal form, else the main form.
  TForm* ActiveForm() const;
  std::vector<TForm*> Forms() const;

  // The loops, for TForm.
  void RunModalLoop(TForm& form);
  void PushModal(TForm& form) { modal_.push_back(&form); }
  void PopModal() { modal_.pop_back(); }

private:
  void RunMainLoop();
  // Fires the next due timer of a live form and returns true, or gives the
  // milliseconds until the next one (-1 for none) and returns false.
  bool FireDueTimer(int64_t& wait);
  void Step(TForm& active);
  template <class Form>
  void Create(std::unique_ptr<Form>& slot);

  FrontEnd& front_;
  UiPort& ui_;
  std::unique_ptr<TMainSetup> mainSetup_;
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<TWUX> wux_;
  std::unique_ptr<TUnzip> unzip_;
  std::vector<TForm*> modal_;
};

}  // namespace wux
