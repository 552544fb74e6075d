#pragma once
// Unattended installs: the wizard's choices given as options, a user
// interface that answers every question from them and logs every message
// and answer, and the answers file that records the choices of one run
// (--save-answers) and plays them back (--answers).

#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/exceptions.h"
#include "platform/scripted_ui.h"

namespace wux {

// A bad option value or answers file ("--type: expected full or network, not \"x\"").
WUX_DECLARE_EXCEPTION(EUnattendedOption, Exception);

enum class InstallType { Full, Network };
enum class FinishAction { Launch, Return, Reboot };

// Every choice is optional: an unset one keeps the preset the wizard would
// show, and an unset answer takes the dialog's default button (Yes).
struct UnattendedOptions {
  std::optional<std::string> Dest;          // --dest PATH (Windows path)
  std::optional<std::string> Folder;        // --folder NAME
  std::optional<InstallType> Type;          // --type full|network
  std::optional<FinishAction> Finish;       // --finish launch|return|reboot
  std::optional<bool> Overwrite;            // --overwrite yes|no
  std::optional<bool> Desktop;              // --desktop yes|no
  std::optional<bool> StartMenu;            // --startmenu yes|no
  std::optional<bool> FolderDesktop;        // --folder-desktop
  std::optional<bool> FolderStartMenu;      // --folder-startmenu
  std::optional<bool> AcceptLicense;        // --accept-license
  std::optional<std::string> LogFile;       // --log FILE (host path)

  // These options with every option that `overrides` sets taken from it
  // (the command line over an answers file).
  UnattendedOptions MergedWith(const UnattendedOptions& overrides) const;
  bool operator==(const UnattendedOptions&) const = default;
};

// Option values. Parsing raises EUnattendedOption naming the option and the value.
InstallType ParseInstallType(const std::string& option, const std::string& value);
FinishAction ParseFinishAction(const std::string& option, const std::string& value);
bool ParseYesNo(const std::string& option, const std::string& value);
std::string ToString(InstallType type);
std::string ToString(FinishAction finish);

// Answers files: INI text, section "Answers", one key per option named as
// the option without its dashes ("dest", "type", "folder-desktop", ...);
// yes/no for the switches. Paths are host paths.
inline constexpr char kAnswersSection[] = "Answers";
// Raises EFOpenError when the file is missing and EUnattendedOption for an
// unknown key or a bad value (naming the file).
UnattendedOptions ReadAnswersFile(const std::string& hostPath);
// Replaces the file's "Answers" section by the options that are set.
void WriteAnswersFile(const std::string& hostPath, const UnattendedOptions& options);

// Answers each question from the options: "File Already Exists (N).
// Overwrite?" by Overwrite, "Add N to Desktop?" by Desktop, "Add N to Start
// Menu?" by StartMenu, any other question by its default button (Yes).
// Retry dialogs (OK/Cancel) are cancelled and input dialogs too, since no
// one is there to mend what they report: a missing segment fails instead of
// waiting. Every message and every answer goes to the log file (when one is
// named) and to the diagnostics stream.
class UnattendedUi : public ScriptedUi {
public:
  // Creates the log file (raises EFCreateError "Cannot create file %s").
  explicit UnattendedUi(const UnattendedOptions& options, std::ostream& diagnostics);
  explicit UnattendedUi(const UnattendedOptions& options);  // diagnostics on standard error

  bool Confirm(const std::string& text) override;
  bool ErrorOkCancel(const std::string& text) override;
  // Writes one line to the log and the diagnostics stream.
  void Log(const std::string& line);

protected:
  void Record(const Prompt& prompt) override;

private:
  UnattendedOptions options_;
  std::ostream& diagnostics_;
  std::ofstream logFile_;
};

}  // namespace wux
