/*
 * Wraps another UiPort, passing every box through while noting error messages and the first answer
 * to each of three kinds of confirmation; Choices merges those answers with the wizard's final
 * control state.
 */
#include "forms/run_recorder.h"

#include "forms/wizard.h"

namespace wux {
namespace {

bool Framed(const std::string& text, const std::string& head, const std::string& tail) {
  // The length check keeps head and tail from sharing characters of a short text.
  return text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void RunRecorder::ShowMessage(const std::string& text) {
  if (text.rfind("ERROR on ", 0) == 0 || text == "Error Expanding Files!!") errorShown_ = true;
  inner_.ShowMessage(text);
}

bool RunRecorder::Confirm(const std::string& text) {
  const bool answer = inner_.Confirm(text);
  std::optional<bool>* slot = nullptr;
  if (Framed(text, "File Already Exists (", "). Overwrite?"))
    slot = &answers_.Overwrite;
  else if (Framed(text, "Add ", " to Desktop?"))
    slot = &answers_.Desktop;
  else if (Framed(text, "Add ", " to Start Menu?"))
    slot = &answers_.StartMenu;
  // An empty optional means not yet answered; later answers to the same kind of question pass
  // through unrecorded.
  if (slot && !*slot) *slot = answer;
  return answer;
}

UnattendedOptions RunRecorder::Choices(const TWUX& w) const {
  UnattendedOptions o = answers_;
  o.Dest = w.Label1.Caption;
  o.Folder = w.CreateFolder.Text;
  o.FolderStartMenu = w.CheckBox1.Checked;
  o.FolderDesktop = w.CheckBox2.Checked;
  o.Type = w.min.Checked ? InstallType::Network : InstallType::Full;
  // Launch outranks reboot, which outranks returning.
  o.Finish = w.RadioButton1.Checked ? FinishAction::Launch
             : w.reboot.Checked     ? FinishAction::Reboot
                                    : FinishAction::Return;
  // Otherwise AcceptLicense keeps whatever the recorded answers hold.
  if (w.Memo3.Lines.size() > 1) o.AcceptLicense = true;
  return o;
}

}  // namespace wux
