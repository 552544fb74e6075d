#pragma once
// A headless front end that plays a script of user actions: the test double
// of the Qt and console front ends, paired with ScriptedUi (or any UiPort)
// for the message boxes. Its clock is virtual: waiting for a timer takes no
// time.
//
//   ScriptedUi ui;
//   ScriptedFrontEnd front;
//   SetupApplication app(front, ui);
//   front.Then<TWUX>([](TWUX& w) { w.nextClick(); });
//   app.Run();
//
// Each action waits until its form is the one taking input (the innermost
// modal form, else the main screen) and the loop waits for input; until
// then the timers run. When the script is used up while the application
// waits for input with no timer pending, the front end terminates the
// application (Exhausted() then tells).

#include <deque>
#include <functional>
#include <string>

#include "forms/form.h"
#include "forms/front_end.h"

namespace wux::test {

class ScriptedFrontEnd : public FrontEnd {
public:
  void Attach(SetupApplication& app) override { app_ = &app; }
  void WaitForEvents(TForm& active, int64_t timeoutMs) override;
  int64_t TickCount() override { return now_; }
  ScreenSize Screen() override { return screen; }

  template <class Form>
  void Then(std::function<void(Form&)> action) {
    steps_.push_back({[](TForm& f) { return dynamic_cast<Form*>(&f) != nullptr; },
                      [action](TForm& f) { action(dynamic_cast<Form&>(f)); }});
  }

  ScreenSize screen{800, 600};
  size_t Pending() const { return steps_.size(); }
  bool Exhausted() const { return exhausted_; }
  // The name of the active form at every wait for input, in order.
  std::vector<std::string> waits;

private:
  struct Step {
    std::function<bool(TForm&)> accepts;
    std::function<void(TForm&)> run;
  };
  SetupApplication* app_ = nullptr;
  std::deque<Step> steps_;
  int64_t now_ = 0;
  bool exhausted_ = false;
};

}  // namespace wux::test
