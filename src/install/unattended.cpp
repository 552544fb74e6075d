/*
 * Runs an install without a user, taking the answers from options given on the command line or in
 * an answers file, and logging every prompt. kOptions is the single table that ties each option
 * name to its help text, kind, member of UnattendedOptions, choice words and optional name check.
 * Set parses text into that member, TextIn turns it back into text, and Take copies it when set,
 * so parsing, saving and merging all follow the table. ReadAnswersFile and WriteAnswersFile keep
 * the options in one section of an INI-style file. UnattendedUi answers the installer's questions
 * from the options and writes a line per prompt to the diagnostics and an optional log file.
 */
#include "install/unattended.h"

#include <algorithm>
#include <type_traits>

#include "install/destination.h"
#include "platform/code_page.h"
#include "platform/host_file.h"
#include "platform/ini_file.h"
#include "platform/terminal_text.h"
#include "platform/windows_names.h"

namespace wux {
namespace {

// ParseChoice and ParseYesNo end with this call when nothing matches; the noreturn lets them have
// no return after it.
[[noreturn]] void BadValue(const std::string& option, const std::string& value, const std::string& expected) {
  throw Utf8Error<EUnattendedOption>(option + ": expected " + expected + ", not \"" + value + "\"");
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// The strict ">" needs at least one character between head and tail. So "File Already Exists ().
// Overwrite?" is not matched and gets the default answer.
bool IsQuestion(const std::string& text, const std::string& head, const std::string& tail) {
  return text.size() > head.size() + tail.size() && StartsWith(text, head) && EndsWith(text, tail);
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// One line of log text: ANSI to UTF-8, line breaks of a message as blanks.
std::string LogText(const std::string& ansi) {
  std::string out;
  for (char c : AnsiToUtf8(ansi)) {
    if (c == '\r' || c == '\n') {
      // Each run of line breaks becomes one blank, and a leading break adds nothing. For example,
      // "a\r\nb" gives "a b" and "\nx" gives "x".
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string Capitalized(std::string answer) {
  if (!answer.empty()) answer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
  return answer;
}

// "full or network", "launch, return or reboot".
std::string Alternatives(std::span<const char* const> words) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    // For three words, i=1 adds ", " and i=2 adds " or ", giving "launch, return or reboot". For
    // two words, "full or network".
    if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
  return out;
}

// The index of `value` among the words of a choice.
size_t ParseChoice(const std::string& option, const std::string& value, std::span<const char* const> words) {
  // The position is used as the enum value by ParseInstallType, ParseFinishAction and ToString, so
  // each word list must keep the enum's order.
  for (size_t i = 0; i < words.size(); ++i)
    if (SameText(value, words[i])) return i;
  BadValue(option, value, Alternatives(words));
}

constexpr const char* kInstallTypeWords[] = {"full", "network"};
constexpr const char* kFinishActionWords[] = {"launch", "return", "reboot"};

std::string FolderPathProblem(const std::string& path) { return WindowsFolderPathProblem(path); }

// The table order is the order in which WriteAnswersFile writes keys and MergedWith takes values.
// Only the two name-like options carry a problem check.
constexpr UnattendedOption kOptions[] = {
    {"--dest",
     "Destination folder (Windows path, e.g. C:\\Program Files\\Demo)",
     OptionKind::WindowsPath,
     &UnattendedOptions::Dest,
     {},
     FolderPathProblem},
    {"--folder",
     "Program folder name in the Start Menu",
     OptionKind::Text,
     &UnattendedOptions::Folder,
     {},
     ProgramFolderProblem},
    {"--type", "Install type: full or network", OptionKind::Choice, &UnattendedOptions::Type, kInstallTypeWords},
    {"--finish", "When installed: launch, return or reboot", OptionKind::Choice, &UnattendedOptions::Finish,
     kFinishActionWords},
    {"--overwrite", "Answer to \"File Already Exists (...). Overwrite?\": yes or no", OptionKind::YesNo,
     &UnattendedOptions::Overwrite},
    {"--desktop", "Answer to \"Add ... to Desktop?\": yes or no", OptionKind::YesNo, &UnattendedOptions::Desktop},
    {"--startmenu", "Answer to \"Add ... to Start Menu?\": yes or no", OptionKind::YesNo,
     &UnattendedOptions::StartMenu},
    {"--folder-desktop", "Add the program folder to the Desktop", OptionKind::Flag, &UnattendedOptions::FolderDesktop},
    {"--folder-startmenu", "Add the program folder to the Start Menu", OptionKind::Flag,
     &UnattendedOptions::FolderStartMenu},
    {"--accept-license", "Accept the set's licence (license.txt)", OptionKind::Flag, &UnattendedOptions::AcceptLicense},
    {"--log", "Write every message and answer to this file too", OptionKind::HostPath, &UnattendedOptions::LogFile},
};

// Each kind is kept in the member type it needs, choices have words, and
// names have their dashes.
constexpr bool WellFormed(const UnattendedOption& option) {
  using Text = std::optional<std::string> UnattendedOptions::*;
  using Bool = std::optional<bool> UnattendedOptions::*;
  // The third-character test rejects a bare "--".
  const bool dashes = option.name[0] == '-' && option.name[1] == '-' && option.name[2] != '\0';
  switch (option.kind) {
    case OptionKind::Text:
    case OptionKind::WindowsPath:
      return dashes && std::holds_alternative<Text>(option.member) && option.choices.empty();
    case OptionKind::HostPath:
      return dashes && std::holds_alternative<Text>(option.member) && option.choices.empty() && !option.problem;
    case OptionKind::YesNo:
    case OptionKind::Flag:
      return dashes && std::holds_alternative<Bool>(option.member) && option.choices.empty() && !option.problem;
    // A choice must point at a member that is neither text nor bool, that is, an enum member, and
    // must have words to parse.
    case OptionKind::Choice:
      return dashes && !std::holds_alternative<Text>(option.member) && !std::holds_alternative<Bool>(option.member) &&
             !option.choices.empty() && !option.problem;
  }
  return false;
}
// Checks every row at compile time, so a mismatched member type fails the build rather than a
// std::visit at run time.
static_assert(std::ranges::all_of(kOptions, WellFormed));

// A text value given in UTF-8 as the system's 8-bit text, refused with the
// reason when the code page cannot hold it or Windows would not take it.
std::string SystemText(const std::string& where, const std::string& utf8, std::string (*problem)(const std::string&)) {
  std::string ansi;
  try {
    // The conversion fails when the code page has no character for part of the text; the error
    // names the option and the value.
    ansi = Utf8ToAnsiChecked(utf8);
  } catch (const ECodePageText& e) {
    throw Utf8Error<EUnattendedOption>(where + ": \"" + utf8 + "\": " + e.what() +
                                       " (--codepage chooses the set's code page)");
  }
  // Windows name rules are checked on the converted ANSI text, which is what the install will use.
  if (problem)
    if (const std::string why = problem(ansi); !why.empty())
      throw Utf8Error<EUnattendedOption>(where + ": \"" + utf8 + "\": " + AnsiToUtf8(why));
  return ansi;
}

// Answers files are small; anything larger is not one.
constexpr size_t kMaxAnswersBytes = 1 << 20;

// The text of an answers file (host path, UTF-8), without the byte-order
// mark an editor may have put in front.
std::optional<std::string> AnswersText(const std::string& hostPath) {
  std::string text;
  if (!ReadHostFile(hostPath, kMaxAnswersBytes, text)) return std::nullopt;
  // Only a byte-order mark at the very start is removed.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

}  // namespace

UnattendedOptions UnattendedOptions::MergedWith(const UnattendedOptions& overrides) const {
  UnattendedOptions out = *this;
  // A value set in overrides wins, and an unset one keeps this value. For example, Type full
  // merged with Type network gives network, while an unset Dest in overrides keeps the existing
  // Dest.
  for (const UnattendedOption& option : kOptions) option.Take(out, overrides);
  return out;
}

std::optional<std::string> UnattendedOption::TextIn(const UnattendedOptions& options) const {
  return std::visit(
      [&](auto member) -> std::optional<std::string> {
        // Unset members give no text, so WriteAnswersFile leaves their keys out.
        const auto& value = options.*member;
        if (!value) return std::nullopt;
        using T = std::decay_t<decltype(*value)>;
        // A bool becomes "yes" or "no" and an enum becomes its word. Text goes back from ANSI to
        // UTF-8, except host paths, which Set stored unconverted.
        if constexpr (std::is_same_v<T, bool>)
          return YesNo(*value);
        else if constexpr (std::is_enum_v<T>)
          return choices[static_cast<size_t>(*value)];
        else
          return kind == OptionKind::HostPath ? *value : AnsiToUtf8(*value);
      },
      member);
}

void UnattendedOption::Set(UnattendedOptions& options, const std::string& where, const std::string& text) const {
  std::visit(
      [&](auto member) {
        auto& value = options.*member;
        using T = std::decay_t<decltype(*value)>;
        // This mirrors TextIn: host paths are kept as given, and other text becomes checked ANSI
        // through SystemText.
        if constexpr (std::is_same_v<T, bool>)
          value = ParseYesNo(where, text);
        else if constexpr (std::is_enum_v<T>)
          value = static_cast<T>(ParseChoice(where, text, choices));
        else
          value = kind == OptionKind::HostPath ? text : SystemText(where, text, problem);
      },
      member);
}

void UnattendedOption::Take(UnattendedOptions& target, const UnattendedOptions& source) const {
  std::visit(
      [&](auto member) {
        // Only set values are copied, so an unset source never clears the target.
        if (source.*member) target.*member = source.*member;
      },
      member);
}

std::span<const UnattendedOption> UnattendedOptionTable() { return kOptions; }

InstallType ParseInstallType(const std::string& option, const std::string& value) {
  return static_cast<InstallType>(ParseChoice(option, value, kInstallTypeWords));
}

FinishAction ParseFinishAction(const std::string& option, const std::string& value) {
  return static_cast<FinishAction>(ParseChoice(option, value, kFinishActionWords));
}

bool ParseYesNo(const std::string& option, const std::string& value) {
  // Accepts yes/true/1 and no/false/0; anything else throws with both words named.
  if (SameText(value, "yes") || SameText(value, "true") || value == "1") return true;
  if (SameText(value, "no") || SameText(value, "false") || value == "0") return false;
  BadValue(option, value, "yes or no");
}

std::string ToString(InstallType type) { return kInstallTypeWords[static_cast<size_t>(type)]; }
std::string ToString(FinishAction finish) { return kFinishActionWords[static_cast<size_t>(finish)]; }

UnattendedOptions ReadAnswersFile(const std::string& hostPath) {
  const std::optional<std::string> text = AnswersText(hostPath);
  if (!text) throw Utf8Error<EFOpenError>("Cannot open file " + hostPath);
  UnattendedOptions options;
  // A missing value reads as an empty string, which Set then parses; for yes/no or a choice, an
  // empty value throws.
  for (const std::string& key : profile::GetKeys(*text, kAnswersSection, IniFile::kKeyListBuffer)) {
    const std::string value = profile::GetValue(*text, kAnswersSection, key).value_or("");
    const std::string where = hostPath + ": " + key;
    const auto known =
        std::ranges::find_if(kOptions, [&](const UnattendedOption& option) { return SameText(key, option.Key()); });
    // An unknown key stops the whole read instead of being ignored.
    if (known == std::end(kOptions))
      throw Utf8Error<EUnattendedOption>(hostPath + ": unknown key \"" + key + "\" in section [" + kAnswersSection +
                                         "]");
    known->Set(options, where, value);
  }
  return options;
}

void WriteAnswersFile(const std::string& hostPath, const UnattendedOptions& options) {
  std::string text;
  // When the file exists, its other sections are kept and only the answers section is replaced; a
  // new file gets just that section.
  if (HostFileExists(hostPath)) {
    // A file that is there but cannot be read is not replaced by the answers.
    const std::optional<std::string> old = AnswersText(hostPath);
    // An existing file that cannot be read is never overwritten.
    if (!old) throw Utf8Error<EIniFileException>("Unable to write to " + hostPath);
    text = profile::RemoveSection(*old, kAnswersSection);
  }
  // Options that are unset are left out, so reading the file back gives the same set values.
  for (const UnattendedOption& option : kOptions)
    if (const auto value = option.TextIn(options))
      text = profile::SetValue(text, kAnswersSection, option.Key(), *value);
  if (!WriteHostFile(hostPath, text)) throw Utf8Error<EIniFileException>("Unable to write to " + hostPath);
}

UnattendedUi::UnattendedUi(const UnattendedOptions& options, TextOutput& diagnostics)
    : options_(options), diagnostics_(diagnostics) {
  // The log file is opened once, here, and stays open for the object's lifetime.
  if (options_.LogFile) logFile_ = std::make_unique<HostOutputFile>(*options_.LogFile);
}

UnattendedUi::UnattendedUi(const UnattendedOptions& options) : UnattendedUi(options, StandardError()) {}

bool UnattendedUi::Confirm(const std::string& text) {
  bool answer = true;
  // Only these three question shapes use an option. Any other confirmation, and any unset option,
  // is answered yes. For example, "Add Demo to Desktop?" takes options_.Desktop.
  if (IsQuestion(text, "File Already Exists (", "). Overwrite?"))
    answer = options_.Overwrite.value_or(true);
  else if (IsQuestion(text, "Add ", " to Desktop?"))
    answer = options_.Desktop.value_or(true);
  else if (IsQuestion(text, "Add ", " to Start Menu?"))
    answer = options_.StartMenu.value_or(true);
  Record({Kind::Confirm, "Confirm", text, answer ? "yes" : "no"});
  return answer;
}

bool UnattendedUi::ErrorOkCancel(const std::string& text) {
  // Error questions are always answered cancel, and the answer is recorded.
  Record({Kind::ErrorOkCancel, "", text, "cancel"});
  return false;
}

void UnattendedUi::Log(const std::string& ansiLine) { WriteLine(LogText(ansiLine)); }

void UnattendedUi::WriteLine(const std::string& utf8) {
  // Questions and paths carry names from the set; the log is read on a
  // terminal as often as the diagnostics.
  const std::string shown = TerminalText(utf8);
  // Each line is flushed, so both outputs are complete up to the last prompt even if the run
  // stops.
  diagnostics_ << shown << "\n" << kFlush;
  if (logFile_) *logFile_ << shown << "\n" << kFlush;
}

void UnattendedUi::Record(const Prompt& prompt) {
  // The base class keeps the prompt first; the text line is written after it.
  ScriptedUi::Record(prompt);
  std::string line;
  switch (prompt.kind) {
    case Kind::Message: line = "message: " + LogText(prompt.text); break;
    case Kind::Confirm: line = "question: " + LogText(prompt.text) + " -> " + Capitalized(prompt.answer); break;
    case Kind::ErrorOkCancel: line = "error: " + LogText(prompt.text) + " -> " + Capitalized(prompt.answer); break;
    case Kind::WarningNoAbort: line = "warning: " + LogText(prompt.text) + " -> " + Capitalized(prompt.answer); break;
    case Kind::Input:
      line = "input: " + LogText(prompt.caption) + ": " + LogText(prompt.text) + " -> " +
             (prompt.answer == kCancelInput ? std::string("Cancel") : "\"" + LogText(prompt.answer) + "\"");
      break;
    case Kind::Exception: line = "error: " + LogText(prompt.text); break;
    case Kind::Warning: line = "warning: " + LogText(prompt.text); break;
  }
  WriteLine(line);
}

}  // namespace wux
