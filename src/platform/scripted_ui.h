#pragma once
// A UiPort that answers from a queue and records every prompt: the test
// double of the front ends and the base of unattended runs.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui_port.h"

namespace wux {

class ScriptedUi : public UiPort {
public:
  enum class Kind { Message, Confirm, ErrorOkCancel, WarningNoAbort, Input, Exception, Warning };

  struct Prompt {
    Kind kind;
    std::string caption;  // input caption; empty for the boxes
    std::string text;     // message, question or input prompt
    std::string answer;   // "ok", "yes", "no", "cancel", "abort", or the input text
  };

  // Queued answers, taken in order: "yes"/"no" for Confirm, "ok"/"cancel"
  // for ErrorOkCancel, "abort"/"no" for WarningNoAbort, and for Input the
  // text to enter or "\x18" (cancel). Messages take no answer. When the queue
  // is empty each question gets its dialog's default button (Yes, OK, No)
  // and an input is cancelled.
  void Queue(const std::string& answer) { answers_.push_back(answer); }
  // Called on every ProcessMessages; a test hooks clicks in here.
  std::function<void()> onProcessMessages;

  const std::vector<Prompt>& Prompts() const { return prompts_; }
  std::vector<std::string> Texts() const;  // the text of every prompt, in order
  int processMessagesCalls = 0;

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ErrorOkCancel(const std::string& text) override;
  bool WarningNoAbort(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  void ShowException(const std::string& message) override;
  // Recorded as a Warning prompt, which takes no answer.
  void Warn(const std::string& text) override;
  void ProcessMessages() override;
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }

  static constexpr char kCancelInput[] = "\x18";

protected:
  // Hook for subclasses that log (unattended runs).
  virtual void Record(const Prompt& prompt) { prompts_.push_back(prompt); }

private:
  std::string Next(const std::string& fallback);
  std::deque<std::string> answers_;
  std::vector<Prompt> prompts_;
  bool terminated_ = false;
};

}  // namespace wux
