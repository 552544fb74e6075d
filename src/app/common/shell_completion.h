#pragma once
// Shell completions made from a program's own command line: the options,
// subcommands and value types that drive --help also say what bash, zsh and
// fish offer after each word.
//
// What a value completes to comes from the type name --help shows for it:
//   FILE, PROGRAM, PATH   files (and the folders on the way to them)
//   DIR, FOLDER           folders
//   a|b|c                 one of these words (CLI11 shows a value it checks
//                         against a list as "TEXT:{a,b,c}": those words)
//   anything else         free text: nothing is offered

#include <string>
#include <vector>

namespace wux::app {

enum class CompletionValue { None, Text, Choice, File, Folder };

struct CompletionOption {
  std::vector<std::string> names;  // "-q", "--quiet"
  std::string help;
  CompletionValue value = CompletionValue::None;  // None: a flag
  std::vector<std::string> choices;               // CompletionValue::Choice
  bool repeatable = false;
};

struct CompletionCommand {
  std::string name;  // the program's or the subcommand's
  std::string help;
  std::vector<CompletionOption> options;  // its own, hidden ones left out
  // Whether the options of the commands above it are taken here too.
  bool inheritsOptions = false;
  CompletionValue operands = CompletionValue::None;  // its positional arguments
  std::vector<CompletionCommand> subcommands;
};

// What a value whose --help type name is `type` completes to; the words of
// "a|b|c" go into `choices`.
CompletionValue CompletionValueOf(const std::string& type, std::vector<std::string>& choices);

// The completion file for `shell` ("bash", "zsh" or "fish"); raises
// std::invalid_argument for another shell.
std::string CompletionScript(const CompletionCommand& program, const std::string& shell);

// The shells CompletionScript writes for.
const std::vector<std::string>& CompletionShells();

}  // namespace wux::app
