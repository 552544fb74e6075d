#include "install/unattended.h"

#include <iostream>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"

namespace wux {
namespace {

[[noreturn]] void BadValue(const std::string& option, const std::string& value, const std::string& expected) {
  throw EUnattendedOption(option + ": expected " + expected + ", not \"" + value + "\"");
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool IsQuestion(const std::string& text, const std::string& head, const std::string& tail) {
  return text.size() > head.size() + tail.size() && StartsWith(text, head) && EndsWith(text, tail);
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// One line of log text: ANSI to UTF-8, line breaks of a message as blanks.
std::string LogText(const std::string& ansi) {
  std::string out;
  for (char c : AnsiToUtf8(ansi)) {
    if (c == '\r' || c == '\n') {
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

// The keys of the answers file and the options they stand for.
enum class KeyKind { Text, Flag, Type, Finish };

struct AnswerKey {
  const char* key;
  KeyKind kind;
  std::optional<std::string> UnattendedOptions::*text = nullptr;
  std::optional<bool> UnattendedOptions::*flag = nullptr;
};

const std::vector<AnswerKey>& AnswerKeys() {
  static const std::vector<AnswerKey> keys = {
      {"dest", KeyKind::Text, &UnattendedOptions::Dest},
      {"folder", KeyKind::Text, &UnattendedOptions::Folder},
      {"type", KeyKind::Type},
      {"finish", KeyKind::Finish},
      {"overwrite", KeyKind::Flag, nullptr, &UnattendedOptions::Overwrite},
      {"desktop", KeyKind::Flag, nullptr, &UnattendedOptions::Desktop},
      {"startmenu", KeyKind::Flag, nullptr, &UnattendedOptions::StartMenu},
      {"folder-desktop", KeyKind::Flag, nullptr, &UnattendedOptions::FolderDesktop},
      {"folder-startmenu", KeyKind::Flag, nullptr, &UnattendedOptions::FolderStartMenu},
      {"accept-license", KeyKind::Flag, nullptr, &UnattendedOptions::AcceptLicense},
      {"log", KeyKind::Text, &UnattendedOptions::LogFile},
  };
  return keys;
}

// The text an answers file holds for one option, when it is set.
std::optional<std::string> AnswerText(const AnswerKey& k, const UnattendedOptions& options) {
  switch (k.kind) {
    case KeyKind::Text: return options.*(k.text);
    case KeyKind::Flag:
      if (const auto& flag = options.*(k.flag)) return YesNo(*flag);
      return std::nullopt;
    case KeyKind::Type:
      if (options.Type) return ToString(*options.Type);
      return std::nullopt;
    case KeyKind::Finish:
      if (options.Finish) return ToString(*options.Finish);
      return std::nullopt;
  }
  return std::nullopt;
}

void SetAnswer(const AnswerKey& k, const std::string& value, const std::string& where, UnattendedOptions& options) {
  switch (k.kind) {
    case KeyKind::Text: options.*(k.text) = value; break;
    case KeyKind::Flag: options.*(k.flag) = ParseYesNo(where, value); break;
    case KeyKind::Type: options.Type = ParseInstallType(where, value); break;
    case KeyKind::Finish: options.Finish = ParseFinishAction(where, value); break;
  }
}

IniFile AnswersIni(const std::string& hostPath) { return IniFile(fs::WindowsPathOf(hostPath)); }

}  // namespace

UnattendedOptions UnattendedOptions::MergedWith(const UnattendedOptions& overrides) const {
  UnattendedOptions out = *this;
  const auto take = [](auto& target, const auto& source) {
    if (source) target = source;
  };
  take(out.Dest, overrides.Dest);
  take(out.Folder, overrides.Folder);
  take(out.Type, overrides.Type);
  take(out.Finish, overrides.Finish);
  take(out.Overwrite, overrides.Overwrite);
  take(out.Desktop, overrides.Desktop);
  take(out.StartMenu, overrides.StartMenu);
  take(out.FolderDesktop, overrides.FolderDesktop);
  take(out.FolderStartMenu, overrides.FolderStartMenu);
  take(out.AcceptLicense, overrides.AcceptLicense);
  take(out.LogFile, overrides.LogFile);
  return out;
}

InstallType ParseInstallType(const std::string& option, const std::string& value) {
  if (SameText(value, "full")) return InstallType::Full;
  if (SameText(value, "network")) return InstallType::Network;
  BadValue(option, value, "full or network");
}

FinishAction ParseFinishAction(const std::string& option, const std::string& value) {
  if (SameText(value, "launch")) return FinishAction::Launch;
  if (SameText(value, "return")) return FinishAction::Return;
  if (SameText(value, "reboot")) return FinishAction::Reboot;
  BadValue(option, value, "launch, return or reboot");
}

bool ParseYesNo(const std::string& option, const std::string& value) {
  if (SameText(value, "yes") || SameText(value, "true") || value == "1") return true;
  if (SameText(value, "no") || SameText(value, "false") || value == "0") return false;
  BadValue(option, value, "yes or no");
}

std::string ToString(InstallType type) { return type == InstallType::Network ? "network" : "full"; }

std::string ToString(FinishAction finish) {
  switch (finish) {
    case FinishAction::Launch: return "launch";
    case FinishAction::Return: return "return";
    case FinishAction::Reboot: return "reboot";
  }
  return "return";
}

UnattendedOptions ReadAnswersFile(const std::string& hostPath) {
  const IniFile ini = AnswersIni(hostPath);
  if (!fs::FileExists(ini.FileName())) throw EFOpenError("Cannot open file " + hostPath);
  UnattendedOptions options;
  for (const std::string& key : ini.ReadSection(kAnswersSection)) {
    const std::string value = ini.ReadString(kAnswersSection, key, "");
    const std::string where = hostPath + ": " + key;
    const AnswerKey* known = nullptr;
    for (const AnswerKey& k : AnswerKeys())
      if (SameText(key, k.key)) known = &k;
    if (!known)
      throw EUnattendedOption(hostPath + ": unknown key \"" + key + "\" in section [" + kAnswersSection + "]");
    SetAnswer(*known, value, where, options);
  }
  return options;
}

void WriteAnswersFile(const std::string& hostPath, const UnattendedOptions& options) {
  IniFile ini = AnswersIni(hostPath);
  ini.EraseSection(kAnswersSection);
  for (const AnswerKey& k : AnswerKeys())
    if (const auto value = AnswerText(k, options)) ini.WriteString(kAnswersSection, k.key, *value);
}

UnattendedUi::UnattendedUi(const UnattendedOptions& options, std::ostream& diagnostics)
    : options_(options), diagnostics_(diagnostics) {
  if (options_.LogFile) {
    logFile_.open(*options_.LogFile, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!logFile_) throw EFCreateError("Cannot create file " + *options_.LogFile);
  }
}

UnattendedUi::UnattendedUi(const UnattendedOptions& options) : UnattendedUi(options, std::cerr) {}

bool UnattendedUi::Confirm(const std::string& text) {
  bool answer = true;
  if (IsQuestion(text, "File Already Exists (", "). Overwrite?")) answer = options_.Overwrite.value_or(true);
  else if (IsQuestion(text, "Add ", " to Desktop?")) answer = options_.Desktop.value_or(true);
  else if (IsQuestion(text, "Add ", " to Start Menu?")) answer = options_.StartMenu.value_or(true);
  Record({Kind::Confirm, "Confirm", text, answer ? "yes" : "no"});
  return answer;
}

bool UnattendedUi::ErrorOkCancel(const std::string& text) {
  Record({Kind::ErrorOkCancel, "", text, "cancel"});
  return false;
}

void UnattendedUi::Log(const std::string& line) {
  diagnostics_ << line << "\n" << std::flush;
  if (logFile_.is_open()) logFile_ << line << "\n" << std::flush;
}

void UnattendedUi::Record(const Prompt& prompt) {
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
  Log(line);
}

}  // namespace wux
