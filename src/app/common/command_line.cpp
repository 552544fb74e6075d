#include "app/common/command_line.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>

#include "app/common/exit_code.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/terminal_text.h"

namespace wux::app {

std::string WindowsPathArgument(const std::string& arg) {
  if (arg.size() < 2 || !std::isalpha(static_cast<unsigned char>(arg[0])) || arg[1] != ':')
    return fs::WindowsPathOf(arg);
  try {
    return Utf8ToAnsiChecked(arg);
  } catch (const ECodePageText& e) {
    throw Utf8Error<Exception>(arg + ": " + e.what() + ", so no install of this code page lies there");
  }
}

int RunGuarded(const char* tool, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    std::cerr << tool << ": " << TerminalText(Utf8Message(e), TextLayout::Lines) << "\n";
  }
  return kExitFailed;
}

namespace {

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

}  // namespace wux::app
