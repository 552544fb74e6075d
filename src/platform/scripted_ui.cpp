/*
 * Plays back queued answers to the dialogs a UiPort asks for and records every prompt with the
 * answer it got. Each question takes the oldest queued answer through Next, or the dialog's
 * default when the queue is empty, and then passes through Record, which a subclass may override
 * to log.
 */
#include "platform/scripted_ui.h"

namespace wux {

std::string ScriptedUi::Next(const std::string& fallback) {
  if (answers_.empty()) return fallback;
  std::string answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::string> ScriptedUi::Texts() const {
  std::vector<std::string> texts;
  for (const auto& p : prompts_) texts.push_back(p.text);
  return texts;
}

void ScriptedUi::ShowMessage(const std::string& text) { Record({Kind::Message, "", text, "ok"}); }

bool ScriptedUi::Confirm(const std::string& text) {
  // Any answer other than "yes" counts as No.
  const std::string answer = Next("yes");
  Record({Kind::Confirm, "Confirm", text, answer});
  return answer == "yes";
}

bool ScriptedUi::ErrorOkCancel(const std::string& text) {
  const std::string answer = Next("ok");
  Record({Kind::ErrorOkCancel, "", text, answer});
  return answer == "ok";
}

bool ScriptedUi::WarningNoAbort(const std::string& text) {
  const std::string answer = Next("no");
  Record({Kind::WarningNoAbort, "", text, answer});
  // Only "abort" returns true; the default "no" or any other text lets the run go on.
  return answer == "abort";
}

bool ScriptedUi::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  // kCancelInput is also the default, so an input with no queued answer is cancelled and `value`
  // stays unchanged.
  const std::string answer = Next(kCancelInput);
  Record({Kind::Input, caption, prompt, answer});
  if (answer == kCancelInput) return false;
  value = answer;
  return true;
}

void ScriptedUi::ShowException(const std::string& message) { Record({Kind::Exception, "", message, "ok"}); }

void ScriptedUi::Warn(const std::string& text) { Record({Kind::Warning, "", text, ""}); }

void ScriptedUi::ProcessMessages() {
  ++processMessagesCalls;
  if (onProcessMessages) onProcessMessages();
}

}  // namespace wux
