/*
 * Plays the next scripted step if it accepts the active form. Otherwise it advances the virtual
 * clock by the timer's timeout, or records the wait and terminates the application.
 */
#include "forms/scripted_front_end.h"

#include "forms/setup_application.h"

namespace wux::test {

void ScriptedFrontEnd::WaitForEvents(TForm& active, int64_t timeoutMs) {
  if (!steps_.empty() && steps_.front().accepts(active)) {
    waits.push_back(active.Name);
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    app_->Dispatch([&] { step.run(active); });
    return;
  }
  if (timeoutMs >= 0) {
    now_ += timeoutMs;
    return;
  }
  waits.push_back(active.Name);
  exhausted_ = true;
  app_->Terminate();
}

}  // namespace wux::test
