/*
 * Drives the setup without a user. When the application's loop would wait, WaitForEvents either
 * moves a virtual clock to the next timer or takes one step on the active form. On the wizard,
 * each step handles the current page through the wizard's own handlers, setting its controls from
 * the options. The Select Directory dialog is cancelled, and any other form that waits for input
 * ends the run as failed. Outcome reads the flags these steps set together with the wizard's state
 * after the run.
 */
#include "forms/unattended_front_end.h"

#include "forms/main_setup.h"
#include "forms/run_recorder.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "forms/wizard.h"
#include "install/destination.h"
#include "platform/code_page.h"

namespace wux {
namespace {

// The wizard has seven pages; a walk that takes many more steps than that
// is going round in circles.
constexpr int kMaxSteps = 64;

}  // namespace

void UnattendedFrontEnd::WaitForEvents(TForm& active, int64_t timeoutMs) {
  // A pending timer means nobody has to answer: the clock jumps by exactly the wait, so the timer
  // is due on the next step with no real waiting.
  if (timeoutMs >= 0) {
    now_ += timeoutMs;
    return;
  }
  if (auto* wizard = dynamic_cast<TWUX*>(&active)) {
    app_->Dispatch([&] { Drive(*wizard); });
    return;
  }
  if (auto* dialog = dynamic_cast<TForm3*>(&active)) {
    app_->Dispatch([&] { dialog->BitBtn2Click(); });
    return;
  }
  // A form that waits for input nobody will give.
  failed_ = true;
  ui_.Log("unattended: " + active.Caption + " waits for input; the run ends");
  app_->Terminate();
}

void UnattendedFrontEnd::Fail(TWUX& wizard, const std::string& reason) {
  failed_ = true;
  ui_.Log("unattended: " + reason);
  wizard.reboot.Checked = false;
  // Cancel is used before page 6; from page 6 on, the wizard's close request is used instead.
  if (wizard.Notebook1.PageIndex < 6)
    wizard.cancelClick();
  else
    wizard.CloseRequest();
}

void UnattendedFrontEnd::Drive(TWUX& w) {
  // steps_ counts every Drive call of the run, so the 65th call ends it.
  if (++steps_ > kMaxSteps) {
    Fail(w, "the wizard did not reach its Ready page");
    return;
  }
  const SetupConfig& config = app_->MainSetup().Config;
  switch (w.Notebook1.PageIndex) {
    case 0: w.nextClick(); break;
    case 1:
      if (options_.AcceptLicense.value_or(false)) {
        ui_.Log("unattended: licence accepted");
        w.acceptClick();
      } else {
        // This flag makes Outcome report LicenceNotAccepted whatever else happened.
        licenceRefused_ = true;
        ui_.Log(
            "unattended: this set has a licence (license.txt); accept it with --accept-license. Nothing was "
            "installed.");
        w.declineClick();
      }
      break;
    case 2:
      if (options_.Dest) w.Label1.Caption = *options_.Dest;
      ui_.Log("unattended: destination " + w.Label1.Caption);
      // The destination is checked after the option is applied and before Next; a non-empty text
      // is the reason for refusing it.
      if (const std::string refusal = DestinationRefusal(w.Label1.Caption); !refusal.empty()) {
        Fail(w, refusal);
        return;
      }
      w.nextClick();
      break;
    case 3:
      foldersPageSeen_ = true;
      if (options_.Folder) w.CreateFolder.SetText(*options_.Folder);
      if (options_.FolderStartMenu) w.CheckBox1.Checked = *options_.FolderStartMenu;
      if (options_.FolderDesktop) w.CheckBox2.Checked = *options_.FolderDesktop;
      ui_.Log("unattended: program folder \"" + w.CreateFolder.Text + "\"" +
              (w.CheckBox1.Checked ? ", in the Start Menu" : "") + (w.CheckBox2.Checked ? ", on the Desktop" : ""));
      if (const std::string refusal = ProgramFolderRefusal(w.CreateFolder.Text); !refusal.empty()) {
        Fail(w, refusal);
        return;
      }
      w.nextClick();
      break;
    case 4:
      // Network checks min; any other type checks full.
      if (options_.Type) (*options_.Type == InstallType::Network ? w.min : w.full).Check();
      ui_.Log(std::string("unattended: install type ") + (w.min.Checked ? "network" : "full"));
      w.nextClick();
      break;
    case 5: {
      // Asking for a network install fails when the set has no workstation prompt, instead of
      // silently installing full.
      if (options_.Type && !config.WorkStationPrompt && *options_.Type == InstallType::Network) {
        Fail(w, "--type network: this set offers no network install");
        return;
      }
      // foldersPageSeen_ is set only on page 3, so a set that skipped that page never applied the
      // folder options.
      if (!foldersPageSeen_ && (options_.Folder || options_.FolderStartMenu || options_.FolderDesktop))
        ui_.Log(
            "unattended: this set has no program-folder page; --folder, --folder-startmenu and --folder-desktop are "
            "ignored");
      if (options_.Finish) {
        // Launch maps to RadioButton1, Reboot to reboot, and any other action to RadioButton2.
        TRadioButton& choice = *options_.Finish == FinishAction::Launch   ? w.RadioButton1
                               : *options_.Finish == FinishAction::Reboot ? w.reboot
                                                                          : w.RadioButton2;
        if (!choice.Visible || !choice.Enabled) {
          Fail(w, "--finish " + ToString(*options_.Finish) + ": the set does not offer \"" + choice.Caption + "\"");
          return;
        }
        choice.Check();
      } else if (w.RadioButton1.Checked) {
        // Nobody may be there to use the program: it starts only when asked.
        w.RadioButton2.Check();
        ui_.Log("unattended: the program is not started without --finish launch");
      }
      // Reads back what is checked now, whether set by an option, the launch guard above or the
      // preset.
      const TRadioButton& chosen = w.RadioButton1.Checked ? w.RadioButton1
                                   : w.reboot.Checked     ? w.reboot
                                                          : w.RadioButton2;
      ui_.Log("unattended: when installed, \"" + chosen.Caption + "\"");
      if (Contains(AnsiUpperCase(config.LaunchProgram), "SETUP."))
        ui_.Log("unattended: the set starts its next setup program " + config.LaunchProgram + " at the end");
      for (const std::string& line : w.Memo4.Lines) ui_.Log("unattended: " + line);
      w.installClick();
      break;
    }
    default:
      // The install run stopped with an error and left the wizard open.
      Fail(w, "the install run did not finish");
      break;
  }
}

UnattendedOutcome UnattendedFrontEnd::Outcome(const RunRecorder& run) const {
  if (licenceRefused_) return UnattendedOutcome::LicenceNotAccepted;
  // Licence refusal is reported first, then any failure; an install that never finished counts as
  // failed even when failed_ is unset.
  if (failed_ || !app_ || !app_->WUX().InstallFinished || run.ErrorShown()) return UnattendedOutcome::Failed;
  if (app_->WUX().LaunchFailed) return UnattendedOutcome::LaunchFailed;
  return UnattendedOutcome::Installed;
}

}  // namespace wux
