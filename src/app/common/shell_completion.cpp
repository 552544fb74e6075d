/*
 * Turns a CLI11 command tree into a plain description of commands, options and what their values
 * complete to, then writes a bash, zsh or fish completion script from that description.
 * DescribeCommandLine builds the description: Describe walks the named subcommands, CollectOptions
 * folds in the options of nameless option groups, and ValueOf reads each value's kind from its
 * type name. Each script writer first calls AllCommands, which flattens the tree, parents first,
 * into each command's word path and the options that apply there, inherited ones included.
 * CompletionScript picks the writer by shell name.
 */
#include "app/common/shell_completion.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace wux::app {
namespace {

// Empty parts are dropped: "a,,b" gives {"a", "b"}, and an empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// An option's value, read from its type name and the descriptions of its
// validators ("TEXT:{lh5,lh1}", "FOLDER", "yes|no").
CompletionValue ValueOf(const CLI::Option& option, std::vector<std::string>& choices) {
  // For "TEXT:{lh5,lh1}" the parts are {"TEXT", "{lh5,lh1}"}. Part 1 is braced, so the choices
  // become {"lh5", "lh1"}. The size check passes over a bare "{}".
  const std::vector<std::string> parts = Split(option.get_type_name(), ':');
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.size() > 2 && part.front() == '{' && part.back() == '}') {
      choices = Split(part.substr(1, part.size() - 2), ',');
      return CompletionValue::Choice;
    }
  }
  // Only the first part names the type. "yes|no" yields the choices {"yes", "no"}; any unknown
  // name such as "NAME" falls through to Text.
  const std::string type = parts.empty() ? std::string() : parts.front();
  if (type.find('|') != std::string::npos) {
    choices = Split(type, '|');
    return CompletionValue::Choice;
  }
  if (type == "FILE" || type == "PROGRAM" || type == "PATH") return CompletionValue::File;
  if (type == "DIR" || type == "FOLDER") return CompletionValue::Folder;
  return CompletionValue::Text;
}

// An empty group is how CLI11 keeps an option out of --help, so such options are kept out of
// completion too.
bool Hidden(const CLI::Option& option) { return option.get_group().empty(); }

// The options of `app` and of its option groups (which CLI11 keeps as
// nameless subcommands) into `command`.
void CollectOptions(const CLI::App& app, CompletionCommand& command) {
  for (const CLI::Option* option : app.get_options()) {
    if (Hidden(*option)) continue;
    // A positional only sets the command's operand kind; its choices are dropped. When a command
    // has several positionals, the last one decides.
    if (option->get_positional()) {
      std::vector<std::string> ignored;
      command.operands = ValueOf(*option, ignored);
      continue;
    }
    CompletionOption out;
    // Short names get one dash and long names two, shorts first; ZshOptionSpec and FishScript tell
    // them apart by this prefix.
    for (const std::string& name : option->get_snames()) out.names.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) out.names.push_back("--" + name);
    // An option group repeats the help flag of its command.
    const bool known = std::any_of(command.options.begin(), command.options.end(),
                                   [&](const CompletionOption& o) { return o.names == out.names; });
    // The duplicate test compares whole name lists, order included. It keeps the first copy, which
    // is the command's own, because groups are read after it.
    if (out.names.empty() || known) continue;
    out.help = option->get_description();
    // A maximum of zero expected values marks a flag, whose value stays None; more than one
    // allowed value makes the option repeatable.
    if (option->get_expected_max() > 0) out.value = ValueOf(*option, out.choices);
    out.repeatable = option->get_expected_max() > 1;
    command.options.push_back(std::move(out));
  }
  // Options of nameless subcommands join this same command, after its own.
  for (const CLI::App* group : app.get_subcommands([](const CLI::App* sub) { return sub->get_name().empty(); }))
    CollectOptions(*group, command);
}

CompletionCommand Describe(const CLI::App& app) {
  CompletionCommand command;
  command.name = app.get_name();
  command.help = app.get_description();
  // Only subcommands set to fall through take their parents' options; the program itself never
  // does.
  command.inheritsOptions = app.get_parent() != nullptr && app.get_fallthrough();
  CollectOptions(app, command);
  // Subcommands are sorted by name, so every script lists them alphabetically whatever order they
  // were added in.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App* s) { return !s->get_name().empty(); }))
    command.subcommands.push_back(Describe(*sub));
  std::sort(command.subcommands.begin(), command.subcommands.end(),
            [](const CompletionCommand& a, const CompletionCommand& b) { return a.name < b.name; });
  return command;
}

// Every command with the words that lead to it ({"wux"}, {"wux", "codec"},
// {"wux", "codec", "encode"}) and the options it takes, its parents' that
// reach it included; parents first.
struct CommandAt {
  std::vector<std::string> path;
  // Points into the tree given to AllCommands, as the option pointers do, so that tree must
  // outlive the list.
  const CompletionCommand* command;
  std::vector<const CompletionOption*> options;
};

// path and inherited are taken by value, so each branch extends its own copy. An inherited option
// is kept only if none of its names belongs to one of the command's own options; a subcommand's
// own --help therefore hides its parent's. The merged list is what the subcommands inherit, so a
// grandchild reaches the grandparent's options only through a child that inherits them.
void Walk(const CompletionCommand& command, std::vector<std::string> path,
          std::vector<const CompletionOption*> inherited, std::vector<CommandAt>& out) {
  path.push_back(command.name);
  std::vector<const CompletionOption*> options;
  std::set<std::string> names;
  for (const CompletionOption& option : command.options) {
    options.push_back(&option);
    names.insert(option.names.begin(), option.names.end());
  }
  if (command.inheritsOptions)
    for (const CompletionOption* option : inherited)
      if (std::none_of(option->names.begin(), option->names.end(),
                       [&](const std::string& n) { return names.count(n); }))
        options.push_back(option);
  // The command is added before its subcommands, so the list is in preorder, parents first.
  out.push_back({path, &command, options});
  for (const CompletionCommand& sub : command.subcommands) Walk(sub, path, options, out);
}

std::vector<CommandAt> AllCommands(const CompletionCommand& program) {
  std::vector<CommandAt> out;
  Walk(program, {}, {}, out);
  return out;
}

std::string Join(const std::vector<std::string>& words, const std::string& separator) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
  return out;
}

// `text` with every character for which `escape` is true preceded by a
// backslash.
std::string Escaped(const std::string& text, const std::function<bool(char)>& escape) {
  std::string out;
  for (char c : text) {
    if (escape(c)) out += '\\';
    out += c;
  }
  return out;
}

// One help line for a completion menu: the first line, tabs made spaces.
std::string Summary(const std::string& help) {
  // With no newline, find gives npos and the whole text is kept.
  std::string line = help.substr(0, help.find('\n'));
  std::replace(line.begin(), line.end(), '\t', ' ');
  return line;
}

// A word inside single quotes for bash and zsh.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  // Each quote closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string FunctionName(const std::vector<std::string>& path) {
  // {"wux", "codec"} gives "_wux_codec". Any character that is not a letter or digit, such as the
  // '-' in "wux-setup", becomes '_'.
  std::string name = "_" + Join(path, "_");
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// bash: one function for bash-completion (_init_completion, _filedir), its
// tables generated, its logic the same for every program.
std::string BashScript(const CompletionCommand& program) {
  const std::vector<CommandAt> commands = AllCommands(program);
  // None maps to "@text" as Text does, but the values table never writes flags.
  const auto valueWord = [](const CompletionOption& option) -> std::string {
    switch (option.value) {
      case CompletionValue::File: return "@file";
      case CompletionValue::Folder: return "@folder";
      case CompletionValue::Choice: return Join(option.choices, " ");
      case CompletionValue::Text:
      case CompletionValue::None: break;
    }
    return "@text";
  };
  // Only files and folders get an operands entry; with none, the script falls back to @text.
  const auto operandWord = [](CompletionValue value) -> std::string {
    return value == CompletionValue::File ? "@file" : value == CompletionValue::Folder ? "@folder" : "";
  };
  std::ostringstream out;
  const std::string function = FunctionName({program.name});
  out << "# bash completion for " << program.name << ", generated by `" << program.name
      << " --completion-script bash`.\n\n"
      << function << "()\n{\n"
      << "    local cur prev words cword split\n"
      << "    _init_completion -s || return\n\n"
      << "    # Each command by the words that lead to it: its subcommands, its\n"
      << "    # options, what its operands are, and the values of its options\n"
      << "    # (@file, @folder, @text or the words to choose from).\n"
      << "    local -A commands=(\n";
  // Keys are the path words joined by spaces, as in "wux codec". Only commands with subcommands
  // get an entry, and the script reads a missing entry as a leaf.
  for (const CommandAt& at : commands) {
    std::vector<std::string> names;
    for (const CompletionCommand& sub : at.command->subcommands) names.push_back(sub.name);
    if (!names.empty())
      out << "        [" << ShellQuoted(Join(at.path, " ")) << "]=" << ShellQuoted(Join(names, " ")) << "\n";
  }
  out << "    )\n    local -A options=(\n";
  // Every command gets an options entry, even an empty one, listing all names that apply there,
  // inherited ones included.
  for (const CommandAt& at : commands) {
    std::vector<std::string> names;
    for (const CompletionOption* option : at.options)
      names.insert(names.end(), option->names.begin(), option->names.end());
    out << "        [" << ShellQuoted(Join(at.path, " ")) << "]=" << ShellQuoted(Join(names, " ")) << "\n";
  }
  out << "    )\n    local -A operands=(\n";
  for (const CommandAt& at : commands)
    if (const std::string word = operandWord(at.command->operands); !word.empty())
      out << "        [" << ShellQuoted(Join(at.path, " ")) << "]=" << word << "\n";
  out << "    )\n    local -A values=(\n";
  // Each name gets its own "path|name" key, so "-o" and "--output" both lead to the same value
  // word.
  for (const CommandAt& at : commands)
    for (const CompletionOption* option : at.options)
      if (option->value != CompletionValue::None)
        for (const std::string& name : option->names)
          out << "        [" << ShellQuoted(Join(at.path, " ") + "|" + name) << "]=" << ShellQuoted(valueWord(*option))
              << "\n";
  // The script finds the current command by going over the words before the cursor. An option that
  // takes a value and is written without "=" skips the next word. Then it tries, in order: a value
  // for the option just before, nothing after a split "--opt=", option names for a dash,
  // subcommand names, and finally operands.
  out << "    )\n\n"
      << "    # The command the words so far lead to; option values are skipped.\n"
      << "    local command=" << ShellQuoted(program.name) << " i word\n"
      << "    for ((i = 1; i < cword; i++)); do\n"
      << "        word=${words[i]}\n"
      << "        if [[ $word == -* ]]; then\n"
      << "            [[ $word != *=* && -n ${values[\"$command|$word\"]+set} ]] && ((i++))\n"
      << "        elif [[ \" ${commands[$command]-} \" == *\" $word \"* ]]; then\n"
      << "            command+=\" $word\"\n"
      << "        fi\n"
      << "    done\n\n"
      << "    local what\n"
      << "    if [[ $prev == -* && -n ${values[\"$command|$prev\"]+set} ]]; then\n"
      << "        what=${values[\"$command|$prev\"]}\n"
      << "    elif [[ $split == true ]]; then\n"
      << "        return\n"
      << "    elif [[ $cur == -* ]]; then\n"
      << "        COMPREPLY=($(compgen -W \"${options[$command]}\" -- \"$cur\"))\n"
      << "        return\n"
      << "    elif [[ -n ${commands[$command]-} ]]; then\n"
      << "        what=${commands[$command]}\n"
      << "    else\n"
      << "        what=${operands[$command]-@text}\n"
      << "    fi\n"
      << "    case $what in\n"
      << "        @file) _filedir ;;\n"
      << "        @folder) _filedir -d ;;\n"
      << "        @text) ;;\n"
      << "        *) COMPREPLY=($(compgen -W \"$what\" -- \"$cur\")) ;;\n"
      << "    esac\n"
      << "} &&\n"
      << "    complete -F " << function << " " << program.name << "\n";
  return out.str();
}

// zsh: one function per command for _arguments, the program's own called
// at the end as completion functions are.
std::string ZshDescription(const std::string& help) {
  // The description sits inside _arguments' brackets, so brackets and backslashes in it are
  // escaped.
  return Escaped(Summary(help), [](char c) { return c == '[' || c == ']' || c == '\\'; });
}

// Gives ":message:action": a File value named "dest" yields ":dest:_files". Choices get every
// non-alphanumeric character backslashed, so "x-y" becomes "x\-y". Text yields a message with a
// blank action, which offers nothing.
std::string ZshAction(CompletionValue value, const std::vector<std::string>& choices, const std::string& what) {
  switch (value) {
    case CompletionValue::File: return ":" + what + ":_files";
    case CompletionValue::Folder: return ":" + what + ":_files -/";
    case CompletionValue::Choice: {
      std::vector<std::string> words;
      for (const std::string& c : choices)
        words.push_back(Escaped(c, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }));
      return ":" + what + ":(" + Join(words, " ") + ")";
    }
    case CompletionValue::Text: return ":" + what + ": ";
    case CompletionValue::None: break;
  }
  return "";
}

// A repeatable "--dest" taking a file, with help "Target", gives '*--dest=[Target]:dest:_files'.
// Long names take "=" and short ones "+".
std::string ZshOptionSpec(const CompletionOption& option, const std::string& name) {
  std::string spec = option.repeatable ? "*" : "";
  spec += name;
  if (option.value != CompletionValue::None) spec += name.size() > 2 ? "=" : "+";
  spec += "[" + ZshDescription(option.help) + "]";
  std::string what = name.substr(name.find_first_not_of('-'));
  spec += ZshAction(option.value, option.choices, what);
  return ShellQuoted(spec);
}

std::string ZshScript(const CompletionCommand& program) {
  const std::vector<CommandAt> commands = AllCommands(program);
  std::ostringstream out;
  out << "#compdef " << program.name << "\n"
      << "# zsh completion for " << program.name << ", generated by `" << program.name
      << " --completion-script zsh`.\n";
  // Deepest first, so that each function is defined before it is called.
  for (auto at = commands.rbegin(); at != commands.rend(); ++at) {
    const CompletionCommand& command = *at->command;
    const bool hasSubcommands = !command.subcommands.empty();
    std::vector<std::string> specs;
    for (const CompletionOption* option : at->options)
      for (const std::string& name : option->names) specs.push_back(ZshOptionSpec(*option, name));
    // A command with subcommands completes its first word as a subcommand name, and hands the
    // remaining words to that subcommand's function through the argument state. A leaf instead
    // takes any number of operands.
    if (hasSubcommands) {
      specs.push_back("'1:command:->command'");
      specs.push_back("'*::argument:->argument'");
    } else if (command.operands != CompletionValue::None) {
      specs.push_back(ShellQuoted("*" + ZshAction(command.operands, {}, "operand")));
    }
    out << "\n" << FunctionName(at->path) << "() {\n";
    // A leaf's function is its _arguments call alone, whose status is the function's result.
    if (!hasSubcommands) {
      out << "  _arguments -s -S \\\n    " << Join(specs, " \\\n    ") << "\n}\n";
      continue;
    }
    out << "  local curcontext=$curcontext state state_descr line ret=1\n"
        << "  typeset -A opt_args\n"
        << "  _arguments -C -s -S \\\n    " << Join(specs, " \\\n    ") << " && ret=0\n"
        << "  case $state in\n"
        << "    command)\n"
        << "      local -a commands=(\n";
    for (const CompletionCommand& sub : command.subcommands)
      out << "        " << ShellQuoted(Escaped(sub.name, [](char c) { return c == ':'; }) + ":" + Summary(sub.help))
          << "\n";
    out << "      )\n"
        << "      _describe -t commands command commands && ret=0\n"
        << "      ;;\n"
        << "    argument)\n"
        << "      curcontext=${curcontext%:*:*}:" << Join(at->path, "-") << "-$words[1]:\n"
        << "      case $words[1] in\n";
    for (const CompletionCommand& sub : command.subcommands) {
      std::vector<std::string> subPath = at->path;
      subPath.push_back(sub.name);
      out << "        " << sub.name << ") " << FunctionName(subPath) << " && ret=0 ;;\n";
    }
    out << "      esac\n"
        << "      ;;\n"
        << "  esac\n"
        << "  return ret\n"
        << "}\n";
  }
  // The last line calls the program's function with the words, as a file marked #compdef is run.
  out << "\n" << FunctionName({program.name}) << " \"$@\"\n";
  return out.str();
}

// fish: complete lines whose conditions name the subcommands on the line.
std::string FishQuoted(const std::string& text) {
  // Inside fish single quotes only a quote and a backslash need a backslash.
  return "'" + Escaped(text, [](char c) { return c == '\'' || c == '\\'; }) + "'";
}

// The condition under which what a command offers applies: its own words
// seen, and, for its subcommands' names, none of those yet.
std::string FishCondition(const std::vector<std::string>& path, const std::vector<std::string>& notYet) {
  std::vector<std::string> tests;
  // path[0] is the program, which needs no test. For {"wux", "codec"} with notYet {"encode",
  // "decode"} this gives "__fish_seen_subcommand_from codec; and not __fish_seen_subcommand_from
  // encode decode". For the program with no subcommands it is empty, and when() then adds no -n.
  for (size_t i = 1; i < path.size(); ++i) tests.push_back("__fish_seen_subcommand_from " + path[i]);
  if (!notYet.empty()) tests.push_back("not __fish_seen_subcommand_from " + Join(notYet, " "));
  return Join(tests, "; and ");
}

std::string FishValue(CompletionValue value, const std::vector<std::string>& choices) {
  // File requires a value and allows files. Folder, Choice and Text use -x, which requires a value
  // and rules out files; Text offers nothing.
  switch (value) {
    case CompletionValue::File: return " -r -F";
    case CompletionValue::Folder: return " -x -a '(__fish_complete_directories)'";
    case CompletionValue::Choice: return " -x -a " + FishQuoted(Join(choices, " "));
    case CompletionValue::Text: return " -x";
    case CompletionValue::None: break;
  }
  return "";
}

std::string FishScript(const CompletionCommand& program) {
  const std::vector<CommandAt> commands = AllCommands(program);
  std::ostringstream out;
  // The "-f" line turns off file completion for the whole program, so files appear only where a
  // later line adds -F.
  const std::string head = "complete -c " + program.name;
  out << "# fish completion for " << program.name << ", generated by `" << program.name
      << " --completion-script fish`.\n\n"
      << "# Files only where an option or operand takes them.\n"
      << head << " -f\n";
  for (const CommandAt& at : commands) {
    const CompletionCommand& command = *at.command;
    out << "\n# " << Join(at.path, " ") << "\n";
    std::vector<std::string> subNames;
    for (const CompletionCommand& sub : command.subcommands) subNames.push_back(sub.name);
    const auto when = [&](const std::string& condition) {
      return condition.empty() ? std::string() : " -n " + FishQuoted(condition);
    };
    for (const CompletionCommand& sub : command.subcommands)
      out << head << when(FishCondition(at.path, subNames)) << " -a " << FishQuoted(sub.name) << " -d "
          << FishQuoted(Summary(sub.help)) << "\n";
    // The command's own options; inherited ones come with their owner's
    // condition, which holds here too.
    const std::string condition = FishCondition(at.path, {});
    for (const CompletionOption& option : command.options) {
      out << head << when(condition);
      for (const std::string& name : option.names)
        out << (name.size() > 2 && name[1] == '-' ? " -l " + name.substr(2) : " -s " + name.substr(1));
      out << FishValue(option.value, option.choices) << " -d " << FishQuoted(Summary(option.help)) << "\n";
    }
    // Operands are offered only for leaf commands. Text and Choice operands get no line, so
    // nothing is offered for them.
    if (subNames.empty() && command.operands == CompletionValue::File) out << head << when(condition) << " -F\n";
    if (subNames.empty() && command.operands == CompletionValue::Folder)
      out << head << when(condition) << " -a '(__fish_complete_directories)'\n";
  }
  return out.str();
}

}  // namespace

CompletionCommand DescribeCommandLine(const CLI::App& app) { return Describe(app); }

const std::vector<std::string>& CompletionShells() {
  // Built once at first call and returned by reference.
  static const std::vector<std::string> shells = {"bash", "zsh", "fish"};
  return shells;
}

std::string CompletionScript(const CompletionCommand& program, const std::string& shell) {
  if (shell == "bash") return BashScript(program);
  if (shell == "zsh") return ZshScript(program);
  if (shell == "fish") return FishScript(program);
  // Any other shell name, including an empty one, throws.
  throw std::invalid_argument("no completion for the shell " + shell + " (bash, zsh or fish)");
}

}  // namespace wux::app
