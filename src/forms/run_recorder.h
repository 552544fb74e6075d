#pragma once
// What a run showed and answered, for its exit code and for --save-answers.
// RunRecorder sits between the forms and the front end's boxes; it keeps the
// first answer given to each kind of question of the install run and notes
// the errors shown.

#include <string>

#include "install/unattended.h"
#include "platform/ui_port.h"

namespace wux {

class TWUX;

class RunRecorder : public UiPort {
public:
  explicit RunRecorder(UiPort& inner) : inner_(inner) {}

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ErrorOkCancel(const std::string& text) override { return inner_.ErrorOkCancel(text); }
  bool WarningNoAbort(const std::string& text) override { return inner_.WarningNoAbort(text); }
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    return inner_.InputQuery(caption, prompt, value);
  }
  void ShowException(const std::string& message) override {
    errorShown_ = true;
    inner_.ShowException(message);
  }
  void Warn(const std::string& text) override { inner_.Warn(text); }
  void ProcessMessages() override { inner_.ProcessMessages(); }
  void Terminate() override { inner_.Terminate(); }
  bool Terminated() const override { return inner_.Terminated(); }

  // The wizard's choices (destination, program folder and its boxes,
  // install type, finish, licence) with the recorded answers.
  UnattendedOptions Choices(const TWUX& wizard) const;
  // An error box was shown: an exception, "ERROR on " a file, or "Error
  // Expanding Files!!".
  bool ErrorShown() const { return errorShown_; }

private:
  UiPort& inner_;
  UnattendedOptions answers_;
  bool errorShown_ = false;
};

}  // namespace wux
