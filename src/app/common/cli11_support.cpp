#include "app/common/cli11_support.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/common/exit_code.h"
#include "app/common/host_options.h"
#include "app/common/version.h"
#include "platform/console.h"

namespace wux::app {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text + separator) {
    if (c != separator) {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

// An option's value, read from its type name and the descriptions of its
// validators ("TEXT:{lh5,lh1}", "FOLDER", "yes|no").
CompletionValue ValueOf(const CLI::Option& option, std::vector<std::string>& choices) {
  const std::vector<std::string> parts = Split(option.get_type_name(), ':');
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.size() > 2 && part.front() == '{' && part.back() == '}') {
      choices = Split(part.substr(1, part.size() - 2), ',');
      return CompletionValue::Choice;
    }
  }
  return CompletionValueOf(parts.empty() ? std::string() : parts.front(), choices);
}

bool Hidden(const CLI::Option& option) { return option.get_group().empty(); }

// The options of `app` and of its option groups (which CLI11 keeps as
// nameless subcommands) into `command`.
void CollectOptions(const CLI::App& app, CompletionCommand& command) {
  for (const CLI::Option* option : app.get_options()) {
    if (Hidden(*option)) continue;
    if (option->get_positional()) {
      std::vector<std::string> ignored;
      command.operands = ValueOf(*option, ignored);
      continue;
    }
    CompletionOption out;
    for (const std::string& name : option->get_snames()) out.names.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) out.names.push_back("--" + name);
    // An option group repeats the help flag of its command.
    const bool known = std::any_of(command.options.begin(), command.options.end(),
                                   [&](const CompletionOption& o) { return o.names == out.names; });
    if (out.names.empty() || known) continue;
    out.help = option->get_description();
    if (option->get_expected_max() > 0) out.value = ValueOf(*option, out.choices);
    out.repeatable = option->get_expected_max() > 1;
    command.options.push_back(std::move(out));
  }
  for (const CLI::App* group : app.get_subcommands([](const CLI::App* sub) { return sub->get_name().empty(); }))
    CollectOptions(*group, command);
}

CompletionCommand Describe(const CLI::App& app) {
  CompletionCommand command;
  command.name = app.get_name();
  command.help = app.get_description();
  command.inheritsOptions = app.get_parent() != nullptr && app.get_fallthrough();
  CollectOptions(app, command);
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App* s) { return !s->get_name().empty(); }))
    command.subcommands.push_back(Describe(*sub));
  std::sort(command.subcommands.begin(), command.subcommands.end(),
            [](const CompletionCommand& a, const CompletionCommand& b) { return a.name < b.name; });
  return command;
}

// CLI11's help layout, except that an option and its description are
// always at least two spaces apart (a longer option puts the description on
// the next line): with a single space, readers such as help2man cannot tell
// where the option's value and notes end.
class HelpFormatter : public CLI::Formatter {
public:
  std::string make_option(const CLI::Option* option, bool isPositional) const override {
    std::string text = "  " + make_option_name(option, isPositional) + make_option_opts(option);
    const std::string description = make_option_desc(option);
    if (!description.empty()) {
      const size_t width = get_column_width();
      const std::string indent(width, ' ');
      text += text.size() + 2 > width ? "\n" + indent : std::string(width - text.size(), ' ');
      for (char c : description) text += c == '\n' ? "\n" + indent : std::string(1, c);
    }
    return text + "\n";
  }
};

void UseHelpLayout(CLI::App& app, const std::shared_ptr<CLI::Formatter>& formatter) {
  app.formatter(formatter);
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) UseHelpLayout(*sub, formatter);
}

}  // namespace

int ParseCommandLine(CLI::App& app, int argc, char** argv) {
  UseHelpLayout(app, std::make_shared<HelpFormatter>());
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> args = Utf8Arguments(argc, argv);
    std::reverse(args.begin(), args.end());
    app.parse(args);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // the completion script is out
  } catch (const CLI::ParseError& e) {
    // Named by the program, as its other usage errors are.
    std::cerr << app.get_name() << ": " << e.what() << "\nRun with --help for more information.\n";
    return kExitUsage;
  }
  return -1;
}

CompletionCommand DescribeCommandLine(const CLI::App& app) { return Describe(app); }

void AddProgramInfoOptions(CLI::App& app) {
  app.set_version_flag(
      "--version", [&app] { return app.get_name() + " " + VersionText(); }, "Print the version and exit");
  // The build writes the installed completion files with this; it prints
  // the command line as it is once every option has been added.
  app.add_option_function<std::string>(
         "--completion-script",
         [&app](const std::string& shell) {
           std::cout << CompletionScript(DescribeCommandLine(app), shell);
           throw CLI::Success();
         },
         "Print the completion of this command line for SHELL")
      ->check(CLI::IsMember(CompletionShells()))
      ->group("");
}

void AddHostOptions(CLI::App& app, HostOptions& options) {
  if (HostOptionHelp::kDrives) {
    app.add_option("--prefix", options.prefix, HostOptionHelp::kPrefix)->type_name("DIR");
    app.add_option("--drive", options.drives, HostOptionHelp::kDrive)->type_name("L=DIR");
  }
  app.add_option("--codepage", options.codePage, HostOptionHelp::kCodePage)->type_name("CP");
}

}  // namespace wux::app
