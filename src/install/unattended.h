#pragma once
// Unattended installs: the wizard's choices given as options, a user
// interface that answers every question from them and logs every message
// and answer, and the answers file that records the choices of one run
// (--save-answers) and plays them back (--answers).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "platform/exceptions.h"
#include "platform/host_file.h"
#include "platform/scripted_ui.h"
#include "platform/text_output.h"

namespace wux {

// A bad option value or answers file ("--type: expected full or network, not \"x\"").
WUX_DECLARE_EXCEPTION(EUnattendedOption, Exception);

// In the order of their words on the command line (full|network,
// launch|return|reboot).
enum class InstallType { Full, Network };
enum class FinishAction { Launch, Return, Reboot };

// Every choice is optional: an unset one keeps the preset the wizard would
// show, and an unset answer takes the dialog's default button (Yes). The
// options themselves are described in UnattendedOptionTable().
//
// Text values are held as the setup program holds them: Dest and Folder in
// the code page of the set's names, LogFile as a host path (UTF-8).
struct UnattendedOptions {
  std::optional<std::string> Dest;      // --dest PATH (Windows path)
  std::optional<std::string> Folder;    // --folder NAME
  std::optional<InstallType> Type;      // --type full|network
  std::optional<FinishAction> Finish;   // --finish launch|return|reboot
  std::optional<bool> Overwrite;        // --overwrite yes|no
  std::optional<bool> Desktop;          // --desktop yes|no
  std::optional<bool> StartMenu;        // --startmenu yes|no
  std::optional<bool> FolderDesktop;    // --folder-desktop
  std::optional<bool> FolderStartMenu;  // --folder-startmenu
  std::optional<bool> AcceptLicense;    // --accept-license
  std::optional<std::string> LogFile;   // --log FILE (host path)

  // These options with every option that `overrides` sets taken from it
  // (the command line over an answers file).
  UnattendedOptions MergedWith(const UnattendedOptions& overrides) const;
  bool operator==(const UnattendedOptions&) const = default;
};

// How an option's value is written.
enum class OptionKind {
  Text,         // any text, the empty one too (--folder "": no program folder)
  WindowsPath,  // a path of the installed system (C:\Apps\Demo)
  HostPath,     // a file of this computer
  YesNo,        // yes or no (also true/false and 1/0)
  Choice,       // one word of a list
  Flag,         // a switch without a value on the command line; yes or no in answers files
};

// One unattended option, as the command line, --help and answers files
// know it, and where UnattendedOptions keeps it.
struct UnattendedOption {
  using Member =
      std::variant<std::optional<std::string> UnattendedOptions::*, std::optional<bool> UnattendedOptions::*,
                   std::optional<InstallType> UnattendedOptions::*, std::optional<FinishAction> UnattendedOptions::*>;

  const char* name;  // on the command line: "--dest"
  const char* help;  // its line in --help
  OptionKind kind;
  Member member;
  std::span<const char* const> choices = {};  // Choice: the words, in the order of the enum's values
  // Text and WindowsPath: why a value (in the code page) is refused, empty
  // when it is taken; none: every value is.
  std::string (*problem)(const std::string& value) = nullptr;

  // The answers-file key: the name without its dashes ("dest").
  const char* Key() const { return name + 2; }
  // The value `options` hold as text, UTF-8 as on the command line
  // ("C:\Apps", "network", "yes"); nothing when it is unset.
  std::optional<std::string> TextIn(const UnattendedOptions& options) const;
  // Sets the value from text as given on the command line or in an answers
  // file (UTF-8; Text and WindowsPath values are converted to the code page
  // here, once); a bad value raises EUnattendedOption naming `where`
  // ("--type: expected full or network, not \"x\"", "--folder: \"a:b\": the
  // character ':' is not allowed in a name").
  void Set(UnattendedOptions& options, const std::string& where, const std::string& text) const;
  // The value of `source`, when it has one, into `target`.
  void Take(UnattendedOptions& target, const UnattendedOptions& source) const;
};

// Every unattended option, in the order of --help and of answers files.
std::span<const UnattendedOption> UnattendedOptionTable();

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
  explicit UnattendedUi(const UnattendedOptions& options, TextOutput& diagnostics);
  explicit UnattendedUi(const UnattendedOptions& options);  // diagnostics on standard error

  bool Confirm(const std::string& text) override;
  bool ErrorOkCancel(const std::string& text) override;
  // Writes one line of the system's 8-bit text to the log and the
  // diagnostics stream (both UTF-8).
  void Log(const std::string& ansiLine);

protected:
  void Record(const Prompt& prompt) override;

private:
  void WriteLine(const std::string& utf8);

  UnattendedOptions options_;
  TextOutput& diagnostics_;
  std::unique_ptr<HostOutputFile> logFile_;
};

}  // namespace wux
