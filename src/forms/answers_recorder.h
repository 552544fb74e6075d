#pragma once
// --save-answers: the choices of an interactive run as unattended options.
// AnswerRecorder sits between the forms and the front end's boxes and keeps
// the first answer given to each kind of question of the install run.

#include <string>

#include "install/unattended.h"
#include "platform/ui_port.h"

namespace wux {

class TWUX;

class AnswerRecorder : public UiPort {
public:
  explicit AnswerRecorder(UiPort& inner) : inner_(inner) {}

  void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
  bool Confirm(const std::string& text) override;
  bool ErrorOkCancel(const std::string& text) override { return inner_.ErrorOkCancel(text); }
  bool WarningNoAbort(const std::string& text) override { return inner_.WarningNoAbort(text); }
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    return inner_.InputQuery(caption, prompt, value);
  }
  void ShowException(const std::string& message) override { inner_.ShowException(message); }
  void ProcessMessages() override { inner_.ProcessMessages(); }
  void Terminate() override { inner_.Terminate(); }
  bool Terminated() const override { return inner_.Terminated(); }

  // The wizard's choices (destination, program folder and its boxes,
  // install type, finish, licence) with the recorded answers.
  UnattendedOptions Choices(const TWUX& wizard) const;

private:
  UiPort& inner_;
  UnattendedOptions answers_;
};

}  // namespace wux
