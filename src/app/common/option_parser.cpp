/*
 * Implements a small long-option parser. Options are heap objects in options_, and each one holds
 * a pointer to the caller's variable, which Parse fills. Parse first runs Check, which resets the
 * counts and scans the arguments once. It then chooses what to print, in this order: help, usage
 * error, version, completion script. Help and Describe both walk options_ in the order the options
 * were added. Each places the built-in -h/--help and --version around the ungrouped options, and
 * each skips hidden options.
 */
#include "app/common/option_parser.h"

#include <algorithm>

#include "app/common/exit_code.h"
#include "app/common/join.h"
#include "app/common/version.h"

namespace wux::app {
namespace {

// Where descriptions start in --help. A longer option and value put the
// description on the next line: they must stay at least two spaces apart,
// or readers such as help2man cannot tell where the value ends.
constexpr size_t kHelpColumn = 30;

constexpr char kHelpHelp[] = "Print this help message and exit";
constexpr char kVersionHelp[] = "Print the version and exit";

// Pads "  " plus left out to column 30. For example, "  --set DIR" is 11 characters, so 19 spaces
// follow it. When the line plus two spaces would pass the column (a line of 29 characters or
// more), the description starts on the next line, indented 30 spaces. Each newline inside a
// description also continues at column 30.
void AddHelpLine(std::string& text, const std::string& left, const std::string& description) {
  const std::string indent(kHelpColumn, ' ');
  std::string line = "  " + left;
  line += line.size() + 2 > kHelpColumn ? "\n" + indent : std::string(kHelpColumn - line.size(), ' ');
  for (char c : description) line += c == '\n' ? "\n" + indent : std::string(1, c);
  text += line + "\n";
}

// A flag every parser has.
CompletionOption BuiltIn(std::vector<std::string> names, std::string help) {
  // Built-in flags have no value, so the value and choices of the CompletionOption are left as
  // default-constructed.
  CompletionOption option;
  option.names = std::move(names);
  option.help = std::move(help);
  return option;
}

}  // namespace

OptionParser::Option& OptionParser::Option::Excludes(const std::string& other) {
  excludes_.push_back(other);
  return *this;
}

OptionParser::Option& OptionParser::Option::OneOf(std::vector<std::string> words) {
  words_ = std::move(words);
  // An explicit value name set earlier is kept; otherwise ["a","b"] becomes "a|b" for --help.
  if (valueName_.empty()) valueName_ = Join(words_, "|");
  return *this;
}

OptionParser::Option& OptionParser::Option::Group(std::string heading) {
  group_ = std::move(heading);
  return *this;
}

// --completion-script is added first. It is limited to CompletionShells(), and it is hidden, so it
// is parsed like any value option but left out of Help and Describe.
OptionParser::OptionParser(std::string program, std::string description)
    : program_(std::move(program)), description_(std::move(description)) {
  Option& completion =
      Value("--completion-script", completionShell_, "Print the completion of this command line for SHELL", "SHELL");
  completion.OneOf(CompletionShells());
  completion.hidden_ = true;
}

// Each Option is held through a unique_ptr, so growing options_ never moves it. The reference
// returned here therefore stays valid for chaining and later setters.
OptionParser::Option& OptionParser::Add(const std::string& name, std::string help, std::string valueName) {
  auto option = std::make_unique<Option>();
  option->name_ = name;
  option->help_ = std::move(help);
  option->valueName_ = std::move(valueName);
  options_.push_back(std::move(option));
  return *options_.back();
}

OptionParser::Option& OptionParser::Flag(const std::string& name, bool& value, std::string help) {
  Option& option = Add(name, std::move(help), "");
  option.flag_ = &value;
  return option;
}

OptionParser::Option& OptionParser::Value(const std::string& name, std::string& value, std::string help,
                                          std::string valueName) {
  Option& option = Add(name, std::move(help), std::move(valueName));
  option.value_ = &value;
  return option;
}

OptionParser::Option& OptionParser::Values(const std::string& name, std::vector<std::string>& values, std::string help,
                                           std::string valueName) {
  Option& option = Add(name, std::move(help), std::move(valueName));
  option.values_ = &values;
  option.repeatable_ = true;
  return option;
}

OptionParser::Option* OptionParser::Find(std::string_view name) {
  for (const auto& option : options_)
    if (option->name_ == name) return option.get();
  return nullptr;
}

const OptionParser::Option* OptionParser::Find(std::string_view name) const {
  // The const overload reuses the non-const lookup, which only reads options_.
  return const_cast<OptionParser*>(this)->Find(name);
}

int OptionParser::Count(std::string_view name) const {
  const Option* option = Find(name);
  return option ? option->count_ : 0;
}

// Counts, the completion shell and the version flag are reset at the start of each call. The help
// flag is set before the loop, so -h anywhere on the line is seen even after an earlier error.
std::string OptionParser::Check(const std::vector<std::string>& args) {
  for (const auto& option : options_) option->count_ = 0;
  completionShell_.clear();
  version_ = false;
  // Asked for, the help comes whatever else is wrong with the line.
  help_ = std::find_if(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "-h" || arg == "--help"; }) != args.end();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") continue;
    if (arg == "--version") {
      version_ = true;
      continue;
    }
    // Every argument other than help and version must be a long option. A positional word, a short
    // option such as "-x", or a bare "--" is a usage error.
    if (!arg.starts_with("--") || arg == "--") return "unexpected argument: " + arg;
    // The split is at the first '=', so "--a=b=c" gives the name "--a" and the value "b=c".
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    Option* option = Find(name);
    if (!option) return "unknown option " + name;
    // A flag with "=value" is rejected. A flag given twice only counts twice, because the repeat
    // check further down applies to value options only.
    if (option->flag_) {
      if (equals != std::string::npos) return name + " takes no value";
      *option->flag_ = true;
      ++option->count_;
      continue;
    }
    std::string value;
    // The next argument is taken as the value unless it is longer than one character and starts
    // with '-'. So a lone "-" is a value, while "--x" or "-5" leave the value missing.
    if (equals != std::string::npos)
      value = arg.substr(equals + 1);
    else if (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-'))
      value = args[++i];
    else
      return name + ": a value is missing (" + option->valueName_ + ")";
    // The allowed words are checked before the repeat rule, so a bad word is reported even on a
    // second occurrence.
    if (!option->words_.empty() &&
        std::find(option->words_.begin(), option->words_.end(), value) == option->words_.end())
      return name + ": \"" + value + "\" is not one of " + Join(option->words_, ", ");
    if (option->count_ > 0 && !option->repeatable_) return name + " is given more than once";
    ++option->count_;
    if (option->values_)
      option->values_->push_back(value);
    else
      *option->value_ = value;
  }
  // Exclusions are checked only after every argument has been read, in the order the options were
  // added. Only the given option's own excludes_ list is consulted.
  for (const auto& option : options_) {
    if (option->count_ == 0) continue;
    for (const std::string& other : option->excludes_)
      if (Count(other) > 0) return option->name_ + " excludes " + other;
  }
  return {};
}

// Help is printed even when Check found an error. The error comes before --version, and --version
// comes before the completion script; -1 means nothing was printed.
int OptionParser::Parse(const std::vector<std::string>& args, TextOutput& out, TextOutput& err) {
  const std::string error = Check(args);
  if (help_) {
    out << Help() << kFlush;
    return kExitOk;
  }
  if (!error.empty()) {
    err << program_ << ": " << error << "\nRun with --help for more information.\n";
    return kExitUsage;
  }
  if (version_) {
    out << program_ << " " << VersionText() << "\n" << kFlush;
    return kExitOk;
  }
  if (!completionShell_.empty()) {
    out << CompletionScript(Describe(), completionShell_) << kFlush;
    return kExitOk;
  }
  return -1;
}

std::string OptionParser::Help() const {
  // Ungrouped options sit under "Options" between -h/--help and --version. Each group heading
  // follows in the order its first option was added.
  std::vector<std::string> groups;  // the headings after "Options", in the order first used
  for (const auto& option : options_)
    if (!option->group_.empty() && std::find(groups.begin(), groups.end(), option->group_) == groups.end())
      groups.push_back(option->group_);
  std::string text = description_ + "\nUsage: " + program_ + " [OPTIONS]\n";
  const auto addGroup = [&](const std::string& group) {
    for (const auto& option : options_)
      if (option->group_ == group && !option->hidden_)
        AddHelpLine(text, option->name_ + (option->valueName_.empty() ? "" : " " + option->valueName_), option->help_);
  };
  text += "\nOptions:\n";
  AddHelpLine(text, "-h, --help", kHelpHelp);
  addGroup("");
  AddHelpLine(text, "--version", kVersionHelp);
  for (const std::string& group : groups) {
    text += "\n" + group + ":\n";
    addGroup(group);
  }
  if (!footer_.empty()) text += "\n" + footer_ + "\n";
  return text;
}

// Lists the same visible options as Help, in the same order but without the group headings. Flags
// carry no value, and Values options are marked repeatable.
CompletionCommand OptionParser::Describe() const {
  CompletionCommand command;
  command.name = program_;
  command.help = description_;
  command.options.push_back(BuiltIn({"-h", "--help"}, kHelpHelp));
  for (const auto& option : options_) {
    if (option->hidden_) continue;
    CompletionOption out;
    out.names = {option->name_};
    out.help = option->help_;
    if (!option->flag_) out.value = CompletionValueOf(option->valueName_, out.choices);
    out.repeatable = option->repeatable_;
    command.options.push_back(std::move(out));
  }
  command.options.push_back(BuiltIn({"--version"}, kVersionHelp));
  return command;
}

}  // namespace wux::app
