#pragma once
// Text views of the four forms for the console front end.

#include <memory>
#include <string>

#include "forms/front_end.h"

namespace wux {
class TMainSetup;
class TForm3;
class TWUX;
class TUnzip;
}  // namespace wux

namespace wux::console {

class ConsoleFrontEnd;

class ConsoleView : public FormView {
public:
  explicit ConsoleView(ConsoleFrontEnd& front) : front_(front) {}
  void Show() override { shown_.clear(); }
  void Hide() override {}
  void Refresh() override {}

  // Input: forms that take none (main screen, preparation window) only
  // react to the interrupt key.
  virtual bool TakesInput() const { return false; }
  // The form as text; printed before a prompt when it has changed.
  virtual std::string Render() { return {}; }
  virtual std::string Choices() { return {}; }
  // True when the answer was understood (a view that refuses it for a
  // reason of its own says so itself).
  virtual bool Handle(const std::string& /*answer*/) { return false; }
  // What to say of an answer Handle did not understand.
  virtual std::string Refusal(const std::string& answer);
  virtual void EndOfInput() {}
  virtual void Interrupt() = 0;

  void PrintIfChanged();
  void PrintAgain() { shown_.clear(); }

protected:
  ConsoleFrontEnd& front_;

private:
  std::string shown_;
};

std::unique_ptr<ConsoleView> MakeMainView(ConsoleFrontEnd& front, TMainSetup& form);
std::unique_ptr<ConsoleView> MakeUnzipView(ConsoleFrontEnd& front, TUnzip& form);
std::unique_ptr<ConsoleView> MakeWizardView(ConsoleFrontEnd& front, TWUX& form);
std::unique_ptr<ConsoleView> MakeSelectDirectoryView(ConsoleFrontEnd& front, TForm3& form);

// An answer split into its command word (lower-cased) and the rest.
struct Command {
  std::string word;
  std::string rest;
};
Command ParseCommand(const std::string& answer);
bool Is(const Command& c, std::initializer_list<const char*> words);

// An answer (ANSI text) as it is quoted back: at most kQuotedAnswerLength
// bytes, a longer one cut between two characters and marked with "...".
inline constexpr size_t kQuotedAnswerLength = 40;
std::string QuotedAnswer(const std::string& answer);

}  // namespace wux::console
