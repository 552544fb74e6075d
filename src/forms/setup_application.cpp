/*
 * Owns the four forms and runs them. Run creates each form, gives it a view from the front end and
 * runs its create handler, then loops until the main form is hidden or the run is terminated.
 * Every handler goes through Dispatch, which reports exceptions other than EAbort through the
 * UiPort and then refreshes the visible views. Each loop step either fires one due timer or asks
 * the front end to wait, passing the milliseconds until the next timer. PushModal and PopModal
 * keep a stack whose last entry ActiveForm returns.
 */
#include "forms/setup_application.h"

#include <algorithm>

#include "forms/main_setup.h"
#include "forms/select_directory.h"
#include "forms/unzip.h"
#include "forms/wizard.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"

namespace wux {

SetupApplication::SetupApplication(FrontEnd& frontEnd, UiPort& ui) : front_(frontEnd), ui_(ui) { front_.Attach(*this); }

// Destroys the forms in the reverse of their creation order: Unzip first, MainSetup last.
SetupApplication::~SetupApplication() {
  unzip_.reset();
  wux_.reset();
  form3_.reset();
  mainSetup_.reset();
}

template <class Form>
void SetupApplication::Create(std::unique_ptr<Form>& slot) {
  slot = std::make_unique<Form>(*this);
  // The view is attached before DoCreate, so the create handler already has one.
  slot->SetView(front_.CreateView(*slot));
  TForm& form = *slot;
  Dispatch([&form] { form.DoCreate(); });
}

void SetupApplication::CreateForms() {
  Create(mainSetup_);
  Create(form3_);
  Create(wux_);
  Create(unzip_);
}

void SetupApplication::Run() {
  Title = kApplicationTitle;
  CreateForms();
  RunMainLoop();
}

void SetupApplication::DestroyUnzip() { unzip_.reset(); }

TForm* SetupApplication::MainForm() const { return mainSetup_.get(); }

std::vector<TForm*> SetupApplication::Forms() const {
  std::vector<TForm*> forms;
  // Unzip is null after DestroyUnzip, so empty slots are skipped; the rest keep creation order.
  for (TForm* f : std::initializer_list<TForm*>{mainSetup_.get(), form3_.get(), wux_.get(), unzip_.get()})
    if (f) forms.push_back(f);
  return forms;
}

TForm* SetupApplication::ActiveForm() const { return modal_.empty() ? MainForm() : modal_.back(); }

void SetupApplication::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EAbort&) {
    // Stopped by the user, who knows.
  } catch (const std::exception& e) {
    ui_.ShowException(AnsiMessage(e));
  }
  RefreshViews();
}

void SetupApplication::RefreshViews() {
  for (TForm* f : Forms())
    if (f->Visible() && f->View()) f->View()->Refresh();
}

bool SetupApplication::FireDueTimer(int64_t& wait) {
  const int64_t now = front_.TickCount();
  wait = -1;
  for (TForm* form : Forms()) {
    for (TTimer* timer : form->Timers()) {
      // Clearing the deadline means a timer that is enabled again waits a full interval from then.
      if (!timer->Enabled || timer->Interval <= 0) {
        timer->DueAt = -1;
        continue;
      }
      if (timer->DueAt < 0) timer->DueAt = now + timer->Interval;
      if (timer->DueAt <= now) {
        // The next deadline counts from now, not from the missed one. With Interval 1000, first
        // seen at 200, it is due at 1200; fired at 1300, it is next due at 2300.
        timer->DueAt = now + timer->Interval;
        Dispatch([timer] {
          if (timer->OnTimer) timer->OnTimer();
        });
        // One timer per call; the caller's next step scans again from the first form.
        return true;
      }
      const int64_t left = timer->DueAt - now;
      wait = wait < 0 ? left : std::min(wait, left);
    }
  }
  return false;
}

void SetupApplication::Step(TForm& active) {
  int64_t wait = -1;
  if (FireDueTimer(wait)) return;
  front_.WaitForEvents(active, wait);
}

void SetupApplication::RunModalLoop(TForm& form) {
  for (;;) {
    if (Terminated()) {
      form.ModalResult = mrCancel;
      return;
    }
    if (form.ModalResult != mrNone) {
      // CloseModal can set ModalResult back to mrNone, which keeps the dialog running; the second
      // check sees that.
      form.CloseModal();
      if (form.ModalResult != mrNone) return;
    }
    Step(form);
  }
}

void SetupApplication::RunMainLoop() {
  TForm& main = *mainSetup_;
  Dispatch([&main] { main.Show(); });
  while (!Terminated() && main.Visible()) Step(main);
}

}  // namespace wux
