#pragma once
// The setup program's command line: long options with or without a value,
// --help laid out in columns, --version, and the hidden generator of the
// shell completions. Written for the setup program instead of taking CLI11,
// which brings the C++ stream library into install.exe (see text_output.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/shell_completion.h"
#include "platform/text_output.h"

namespace wux::app {

class OptionParser {
public:
  // One option as added; the setters return it for chaining.
  class Option {
  public:
    // Giving both is a usage error ("--a excludes --b").
    Option& Excludes(const std::string& other);
    // The value must be one of `words`; --help shows them ("a|b") unless
    // the option was given a value name.
    Option& OneOf(std::vector<std::string> words);
    // Listed in --help under `heading` instead of "Options".
    Option& Group(std::string heading);

  private:
    friend class OptionParser;
    std::string name_;       // "--set"
    std::string valueName_;  // "DIR"; empty for a flag
    std::string help_;
    std::string group_;
    bool hidden_ = false;
    bool repeatable_ = false;
    std::vector<std::string> words_;
    std::vector<std::string> excludes_;
    bool* flag_ = nullptr;
    std::string* value_ = nullptr;
    std::vector<std::string>* values_ = nullptr;
    int count_ = 0;
  };

  // program: the name --help and the messages use; description: the first
  // line of --help.
  OptionParser(std::string program, std::string description);

  // --name, setting `value` to true.
  Option& Flag(const std::string& name, bool& value, std::string help);
  // --name VALUE (or --name=VALUE), given at most once.
  Option& Value(const std::string& name, std::string& value, std::string help, std::string valueName);
  // --name VALUE, as often as wanted; each value is added to `values`.
  Option& Values(const std::string& name, std::vector<std::string>& values, std::string help, std::string valueName);
  // Text after the options in --help.
  void Footer(std::string text) { footer_ = std::move(text); }

  // Parses the arguments after the program's name (UTF-8). Returns -1 when
  // the program is to go on; otherwise the exit code after --help,
  // --version or the completion script, printed on `out` (kExitOk), or
  // after a usage error, which is printed on `err` (kExitUsage).
  int Parse(const std::vector<std::string>& args, TextOutput& out = StandardOutput(),
            TextOutput& err = StandardError());

  // How often an option was given.
  int Count(std::string_view name) const;

  std::string Help() const;
  // The command line as the shell completions see it.
  CompletionCommand Describe() const;

private:
  Option& Add(const std::string& name, std::string help, std::string valueName);
  Option* Find(std::string_view name);
  const Option* Find(std::string_view name) const;
  // Takes the arguments in; the first usage error among them, or "" when
  // there is none.
  std::string Check(const std::vector<std::string>& args);

  std::string program_, description_, footer_;
  std::vector<std::unique_ptr<Option>> options_;
  bool help_ = false, version_ = false;
  std::string completionShell_;
};

}  // namespace wux::app
