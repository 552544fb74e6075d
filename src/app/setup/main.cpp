// wux-setup (install.exe on Windows): the setup program. Started in the
// folder of an install set (install.cfg and wuxsetup.001, ...) it runs the
// set's installation in a window, on the console, or unattended from
// options.

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/command_line.h"
#include "app/common/exit_code.h"
#include "app/common/host_options.h"
#include "app/common/option_parser.h"
#include "forms/run_recorder.h"
#include "forms/setup_application.h"
#include "forms/unattended_front_end.h"
#include "forms/uninstall_session.h"
#include "forms/wizard.h"
#include "install/unattended.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/desktop_menu.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/host_file.h"
#include "platform/process.h"
#include "platform/restart.h"
#include "platform/terminal_text.h"
#include "platform/text_output.h"
#include "ui/console/console_front_end.h"
#include "ui/console/console_uninstall_view.h"

namespace {

#ifdef _WIN32
constexpr bool kHostIsWindows = true;
// The name the sets give it, and the one people type.
constexpr char kProgram[] = "install.exe";
#else
constexpr bool kHostIsWindows = false;
constexpr char kProgram[] = "wux-setup";
#endif

#ifdef WUX_HAVE_QT
constexpr bool kHaveQt = true;
}  // namespace
#include "ui/qt/qt_services.h"
namespace wux {
// The Qt front end (src/ui/qt/qt_front_end.h, whose other declarations need
// Qt's headers).
std::unique_ptr<InteractiveFrontEnd> MakeQtFrontEnd(int& argc, char** argv);
}  // namespace wux
namespace {
#else
constexpr bool kHaveQt = false;
#endif

#ifdef WUX_HAVE_WIN32_GUI
}  // namespace
namespace wux {
// The native Windows front end (src/ui/win32).
std::unique_ptr<InteractiveFrontEnd> MakeWin32FrontEnd();
}  // namespace wux
namespace {
#endif

// The front ends --ui accepts in this build.
std::vector<std::string> FrontEndNames() {
  std::vector<std::string> names;
  if (kHaveQt) names.push_back("qt");
#ifdef WUX_HAVE_WIN32_GUI
  names.push_back("win32");
#endif
  names.push_back("console");
  return names;
}

// The front end of a run without --ui or --unattended: a window where one
// can be shown, else the console when standard input is a terminal; empty
// when neither is possible (the caller names the options to use).
std::string DefaultFrontEnd();

// One unattended option as given on the command line.
struct CommandLineValue {
  std::string text;
  bool flag = false;
};

struct SetupOptions {
  wux::HostOptions host;
  std::string setDir;
  std::string ui;
  bool unattended = false;
  bool allowRestart = false;
  std::string uninstall;
  bool menu = false, noMenu = false;
  std::string saveAnswers;
  std::string answers;
  // Unattended choices as given on the command line, one per option of
  // wux::UnattendedOptionTable().
  std::vector<CommandLineValue> choices = std::vector<CommandLineValue>(wux::UnattendedOptionTable().size());
};

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

std::string DefaultFrontEnd() {
#ifdef WUX_HAVE_WIN32_GUI
  return "win32";
#endif
  if (HasDisplay() && kHaveQt) return "qt";
  if (wux::IsTerminal(0)) return "console";
  return {};
}

// The unattended choices of the command line. An empty value counts as not
// given (--dest "" keeps the preset), except for text, where it is a value
// (--folder "": no program folder).
wux::UnattendedOptions CommandLineChoices(const SetupOptions& o, const wux::app::OptionParser& parser) {
  wux::UnattendedOptions u;
  const auto table = wux::UnattendedOptionTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const wux::UnattendedOption& option = table[i];
    const CommandLineValue& value = o.choices[i];
    if (option.kind == wux::OptionKind::Flag) {
      if (value.flag) option.Set(u, option.name, "yes");
    } else if (!value.text.empty() || (option.kind == wux::OptionKind::Text && parser.Count(option.name))) {
      option.Set(u, option.name, value.text);
    }
  }
  return u;
}

// The first option given that only unattended installs take; none when
// there is none.
std::optional<std::string> UnattendedOnlyOption(const wux::app::OptionParser& parser) {
  if (parser.Count("--answers")) return "--answers";
  for (const wux::UnattendedOption& option : wux::UnattendedOptionTable())
    if (parser.Count(option.name)) return option.name;
  return std::nullopt;
}

// What --help shows for an unattended option's value; the shell
// completions offer files for FILE and the words of "a|b".
std::string ValueName(const wux::UnattendedOption& option) {
  switch (option.kind) {
    case wux::OptionKind::Text: return "NAME";
    case wux::OptionKind::WindowsPath: return "WINDOWS-PATH";
    case wux::OptionKind::HostPath: return "FILE";
    case wux::OptionKind::YesNo: return "yes|no";
    case wux::OptionKind::Choice: {
      std::string words;
      for (const char* word : option.choices) words += (words.empty() ? "" : "|") + std::string(word);
      return words;
    }
    case wux::OptionKind::Flag: break;
  }
  return {};
}

void AddOptions(wux::app::OptionParser& parser, SetupOptions& o) {
  wux::app::AddHostOptions(parser, o.host);
  parser.Value("--set", o.setDir,
               "Folder of the install set: install.cfg and the segment files (default: the current folder)", "DIR");
  parser
      .Value("--ui", o.ui,
             kHostIsWindows ? "Front end: win32 (the setup window, the default) or console (text in a console)"
                            : "Front end: qt (a window; the default when a display is available) or console",
             "")
      .OneOf(FrontEndNames())
      .Excludes("--unattended");
  parser.Flag("--unattended", o.unattended, "Install without questions, the choices taken from the options below");
  parser.Flag("--allow-restart", o.allowRestart, "Carry out a restart the run asks for (otherwise it is only logged)");
  parser.Value("--uninstall", o.uninstall,
               kHostIsWindows ? "Remove the install in FOLDER (such as C:\\Games\\Demo) as its uninstall.cfg records it"
                              : "Remove the install in FOLDER (a Windows path such as C:\\Games\\Demo, or a host path) "
                                "as its uninstall.cfg records it",
               "FOLDER");
  if (!kHostIsWindows) {  // the desktop's application menu is a Linux thing
    parser.Flag("--menu", o.menu,
                "Add the Start Menu shortcuts to the desktop's application menu even outside a Wine prefix");
    parser
        .Flag("--no-menu", o.noMenu,
              "Add no entries to the desktop's application menu (a Wine prefix gets them by default)")
        .Excludes("--menu");
  }
  parser.Value("--save-answers", o.saveAnswers, "Write the choices of this run to an answers file (INI)", "FILE");
  parser.Value("--answers", o.answers, "Read choices from an answers file; options on the command line win", "FILE");
  // Listed under their own heading in --help.
  const std::string group = "Choices of an unattended install (each defaults to the wizard's preset)";
  const auto table = wux::UnattendedOptionTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const wux::UnattendedOption& option = table[i];
    if (option.kind == wux::OptionKind::Flag)
      parser.Flag(option.name, o.choices[i].flag, option.help).Group(group);
    else
      parser.Value(option.name, o.choices[i].text, option.help, ValueName(option)).Group(group);
  }
}

// Runs the application with a front end and its boxes, writes the answers
// file when asked, and returns the exit code; by default 0 when the install
// run went through without an error box.
using ExitCodeRule = std::function<int(const wux::SetupApplication&, const wux::RunRecorder&)>;
int RunSetup(wux::FrontEnd& front, wux::UiPort& ui, const std::string& saveAnswers, const ExitCodeRule& rule = {}) {
  wux::RunRecorder recorder(ui);
  wux::SetupApplication app(front, recorder);
  app.Run();
  if (!saveAnswers.empty() && app.WUX().InstallStarted) wux::WriteAnswersFile(saveAnswers, recorder.Choices(app.WUX()));
  if (rule) return rule(app, recorder);
  if (!app.WUX().InstallFinished || recorder.ErrorShown()) return wux::app::kExitFailed;
  return app.WUX().LaunchFailed ? wux::app::kExitNotStarted : wux::app::kExitOk;
}

// Whether a folder (a Windows path) holds the start of an install set.
bool HoldsASet(const std::string& folder) {
  const std::string dir = folder.ends_with('\\') ? folder : folder + "\\";
  return wux::fs::FileExists(dir + "install.cfg") || wux::fs::FileExists(dir + "wuxsetup.001");
}

int ExitCodeOf(wux::UnattendedOutcome outcome) {
  switch (outcome) {
    case wux::UnattendedOutcome::Installed: return wux::app::kExitOk;
    case wux::UnattendedOutcome::LaunchFailed: return wux::app::kExitNotStarted;
    case wux::UnattendedOutcome::LicenceNotAccepted: return wux::app::kExitLicence;
    case wux::UnattendedOutcome::Failed: break;
  }
  return wux::app::kExitFailed;
}

int RunUnattended(const wux::UnattendedOptions& choices, wux::UnattendedUi& ui, const std::string& saveAnswers) {
  wux::UnattendedFrontEnd front(choices, ui);
  const int code = RunSetup(
      front, ui, saveAnswers,
      [&front](const wux::SetupApplication&, const wux::RunRecorder& run) { return ExitCodeOf(front.Outcome(run)); });
  ui.Log("unattended: exit code " + std::to_string(code));
  return code;
}

// logFile: --log as given on the command line.
int RunUninstall(const SetupOptions& o, const std::optional<std::string>& logFile, const std::string& ui, int& argc,
                 char** argv) {
  const std::string folder = wux::app::WindowsPathArgument(o.uninstall);
  if (o.unattended) {
    std::vector<wux::TextOutput*> outs = {&wux::StandardError()};
    std::unique_ptr<wux::HostOutputFile> log;
    if (logFile) {
      log = std::make_unique<wux::HostOutputFile>(*logFile);
      outs.push_back(log.get());
    }
    wux::StreamUninstallView view(outs);
    return wux::RunUninstallSession(folder, view);
  }
#ifdef WUX_HAVE_QT
  if (ui == "qt") {
    const std::unique_ptr<wux::UninstallView> view = wux::MakeQtUninstallView(argc, argv);
    return wux::RunUninstallSession(folder, *view);
  }
#else
  (void)ui;
  (void)argc;
  (void)argv;
#endif
  wux::console::CatchInterrupts();
  wux::console::FdLineSource input(0);
  wux::console::ConsoleUninstallView view(input, wux::StandardOutput());
  return wux::RunUninstallSession(folder, view);
}

// Whether the run asks its questions as text: the console front end, and
// the uninstall on every front end but Qt's.
bool UsesConsole(const SetupOptions& o, const std::string& ui) {
  if (o.unattended) return false;
  return ui == "console" || (!o.uninstall.empty() && ui != "qt");
}

// What --help says after the options.
std::string HelpFooter() {
  const std::string exitCodes =
      "Exit codes: 0 installed, 1 not installed (failed, cancelled or declined), 2 usage error,\n"
      "3 (unattended) the set has a licence and --accept-license was not given, 4 installed but the\n"
      "program to start at the end could not be started.";
  if (kHostIsWindows)
    return "Without options install.exe installs the set in the current folder in its window; --ui console\n"
           "asks the same questions in a console. --uninstall FOLDER removes an install the same ways\n"
           "(--unattended: without a question). In a Command Prompt, start /wait install.exe ... waits\n"
           "for the end and leaves the exit code in %ERRORLEVEL% (a batch file always waits).\n" +
           exitCodes;
  return "Without options wux-setup installs the set in the current folder, in a window when a display is\n"
         "available, else on the console when standard input is a terminal. --uninstall FOLDER removes an\n"
         "install with the same front ends (--unattended: without a question).\n" +
         exitCodes;
}

}  // namespace

int main(int argc, char** argv) {
  // install.exe has no console of its own: its text goes to the Command
  // Prompt it was started from, if any.
  wux::AttachParentConsole();
  wux::app::OptionParser parser(
      kProgram, std::string(kProgram) + " - install a WUX install set (install.cfg and wuxsetup.001, ...)");
  SetupOptions o;
  AddOptions(parser, o);
  parser.Footer(HelpFooter());
  if (const int code = parser.Parse(wux::Utf8Arguments(argc, argv)); code >= 0) return code;

  std::string ui = o.ui;
  if (!o.unattended && ui.empty()) {
    ui = DefaultFrontEnd();
    if (ui.empty()) {
      wux::StandardError()
          << kProgram
          << (kHostIsWindows ? ": this build has no window of its own and standard input is not a console.\n"
                             : ": no display ($DISPLAY and $WAYLAND_DISPLAY are unset) and standard input is "
                               "not a terminal.\n")
          << "Use --ui console to answer the setup's questions on standard input (one answer per line),\n"
             "or --unattended [--accept-license] [--dest PATH] [--folder NAME] ... to install without questions.\n";
      return wux::app::kExitUsage;
    }
  }
  if (!o.unattended) {
    if (const auto name = UnattendedOnlyOption(parser)) {
      wux::StandardError() << kProgram << ": " << *name << " applies to unattended installs; add --unattended.\n";
      return wux::app::kExitUsage;
    }
  }
  if (ui == "qt" && !kHaveQt) {
    wux::StandardError() << kProgram << ": this build has no Qt front end; use --ui console or --unattended.\n";
    return wux::app::kExitUsage;
  }
  // Started without a console (a double-click, a shortcut), the text front
  // end opens one of its own.
  if (UsesConsole(o, ui) && !wux::OpenOwnConsole()) return wux::app::kExitFailed;

  // Everything the command line names is checked before anything is made:
  // a usage error leaves no prefix, folder or log behind.
  return wux::app::RunGuarded(kProgram, [&]() -> int {
    wux::ConfigureHost(o.host);
    wux::UnattendedOptions choices, commandLine;
    try {
      // Names and paths given as text become the set's 8-bit text as they
      // are read, so the code page must be the run's one by then.
      wux::SetCodePageFromOption(o.host.codePage);
      if (!o.answers.empty()) choices = wux::ReadAnswersFile(o.answers);
      commandLine = CommandLineChoices(o, parser);
      choices = choices.MergedWith(commandLine);
    } catch (const wux::EUnattendedOption& e) {
      wux::StandardError() << kProgram << ": " << wux::TerminalText(wux::Utf8Message(e), wux::TextLayout::Lines)
                           << "\n";
      return wux::app::kExitUsage;
    } catch (const wux::EFOpenError&) {
      wux::StandardError() << kProgram << ": --answers: no such file: " << o.answers << "\n";
      return wux::app::kExitUsage;
    }

    if (!o.uninstall.empty()) return RunUninstall(o, commandLine.LogFile, ui, argc, argv);

    wux::SetRestartAllowed(o.allowRestart);
    if (o.menu) wux::SetMenuMode(wux::MenuMode::Always);
    if (o.noMenu) wux::SetMenuMode(wux::MenuMode::Never);
    wux::SetSetupProgram(wux::CurrentProgramPath());
#ifdef WUX_HAVE_QT
    wux::SetIconConverter(wux::MakeQtIconConverter());
#endif
    if (!o.setDir.empty()) {
      const std::string folder = wux::fs::WindowsPathOf(o.setDir);
      if (!wux::fs::SetCurrentDir(folder)) {
        wux::StandardError() << kProgram
                             << ": --set: " << (wux::fs::FileExists(folder) ? "not a folder: " : "no such folder: ")
                             << o.setDir << "\n";
        return wux::app::kExitUsage;
      }
    }

    if (o.unattended) {
      // Nobody is there to insert the first disk: a folder with neither
      // install.cfg nor the first segment holds no set to install.
      if (const std::string folder = wux::fs::GetCurrentDir(); !HoldsASet(folder)) {
        wux::StandardError() << kProgram << ": "
                             << (o.setDir.empty() ? "no install set in the current folder "
                                                  : "--set: no install set in ")
                             << wux::fs::HostPath(folder) << " (neither install.cfg nor wuxsetup.001 is there)"
                             << (o.setDir.empty() ? "; name the set's folder with --set" : "") << "\n";
        return wux::app::kExitUsage;
      }
      std::optional<wux::UnattendedUi> unattendedUi;
      try {
        unattendedUi.emplace(choices);
      } catch (const wux::EFCreateError& e) {
        wux::StandardError() << kProgram << ": --log: " << e.what() << "\n";
        return wux::app::kExitUsage;
      }
      wux::PreparePrefix();
      return RunUnattended(choices, *unattendedUi, o.saveAnswers);
    }
    wux::PreparePrefix();
#ifdef WUX_HAVE_QT
    if (ui == "qt") {
      std::unique_ptr<wux::InteractiveFrontEnd> front = wux::MakeQtFrontEnd(argc, argv);
      return RunSetup(*front, *front, o.saveAnswers);
    }
#endif
#ifdef WUX_HAVE_WIN32_GUI
    if (ui == "win32") {
      std::unique_ptr<wux::InteractiveFrontEnd> front = wux::MakeWin32FrontEnd();
      return RunSetup(*front, *front, o.saveAnswers);
    }
#endif
    wux::UseUtf8Console();
    wux::console::CatchInterrupts();
    wux::console::FdLineSource input(0);
    wux::console::ConsoleFrontEnd front(input, wux::StandardOutput(), {wux::IsTerminal(0)});
    return RunSetup(front, front, o.saveAnswers);
  });
}
