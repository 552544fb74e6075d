// The console front end: a whole run answered line by line, in process and
// through a pipe into wux-setup.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "forms/forms_fixture.h"
#include "platform/file_system.h"
#ifndef _WIN32
#include "support/program_runner.h"
#endif
#include "ui/console/console_front_end.h"

namespace wux::test {
namespace {

class ConsoleTest : public FormsTest {
protected:
  // Runs the setup on the console with these answers; returns what it printed.
  std::string RunConsole(const std::string& answers) {
    std::istringstream in(answers);
    console::StreamLineSource source(in);
    std::ostringstream out;
    console::ConsoleFrontEnd console(source, out, {});
    app = std::make_unique<SetupApplication>(console, console);
    app->Run();
    return out.str();
  }
  std::unique_ptr<SetupApplication> app;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ConsoleTest, WholeRunFromTheFirstScreenToTheEnd) {
  StandardSet(kLicence);
  const std::string out = RunConsole(
      "n\n"                 // warning page
      "a\n"                 // licence: accept
      "r\n"                 // destination: browse
      "t C:\\Apps\\Demo\n"  //   type a path
      "o\n"                 //   OK
      "y\n"                 //   Create New Directory ...? Yes
      "n\n"                 // destination: next
      "f My Demo\n"         // folders: name
      "s\n"                 //   Add Folder to Start Menu
      "n\n"                 //   next
      "2\n"                 // ready: return to Windows
      "i\n");               //   install
  EXPECT_TRUE(app->WUX().InstallFinished) << out;
  if (std::getenv("SHOW_CONSOLE")) std::cout << out;
  EXPECT_EQ(host.ReadFile("C:\\Apps\\Demo\\README.TXT"), "Read me first.\r\n");
  EXPECT_EQ(app->WUX().CreateFolder.Text, "My Demo");
  EXPECT_TRUE(app->WUX().CheckBox1.Checked);
  EXPECT_TRUE(restarts->empty());
  for (const char* part :
       {"WUX 32Bit Installer", "WUX - Tidal Setup Forge 32Bit", "Preparing WUX Setup", "README.TXT",
        "It is strongly recommended that you exit all windows programs", "Demo licence",
        "You must select Accept or Decline to Continue with installation.",
        "Setup will now install Software into the following directory", "Select Directory",
        "Confirm: Create New Directory for Installation [C:\\Apps\\Demo] ?", "Create Folder's and Shortcuts.",
        "[x] Add Folder to Start Menu", "Ready to Start Installing Software", "Install to:", "Folders:My Demo",
        "(*) Return to Windows after installed", "README.TXT -> C:\\Apps\\Demo"})
    EXPECT_TRUE(Has(out, part)) << part << "\n" << out;
}

TEST_F(ConsoleTest, EndOfInputClosesTheWizardAsItsCloseBox) {
  StandardSet(kLicence);
  const std::string out = RunConsole("n\n");
  EXPECT_TRUE(Has(out, "(end of input)"));
  EXPECT_FALSE(app->WUX().InstallStarted);
  EXPECT_FALSE(app->WUX().reboot.Checked);
  EXPECT_TRUE(restarts->empty());
  EXPECT_FALSE(fs::DirectoryExists("C:\\Program Files\\Demo"));
}

// The Ready page's hint names only the finish choices shown and offered.
TEST_F(ConsoleTest, ReadyPageHintListsTheOfferedChoices) {
  const struct {
    const char* main;
    const char* hint;
  } cases[] = {{"", "2 / 3"},
               {"Launch=demo.exe\r\n", "1 / 2 / 3"},
               {"Show Re-Boot=0\r\n", "2"},
               {"Launch=demo.exe\r\nShow Re-Boot=0\r\n", "1 / 2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main);
    StandardSet(kLicence, c.main);
    const std::string out = RunConsole("n\na\nn\nn\n");
    const size_t end = out.find(" = when installed");
    ASSERT_NE(end, std::string::npos) << out;
    const size_t start = out.rfind('\n', end) + 1;
    EXPECT_EQ(out.substr(start, end - start), c.hint);
  }
}

TEST_F(ConsoleTest, UnknownAnswersAndUnavailableButtonsAreRefused) {
  StandardSet(kLicence);
  const std::string out = RunConsole("n\nn\nhello\nb\nc\n");  // Next is disabled on the licence page
  EXPECT_TRUE(Has(out, "Unknown answer \"n\"."));
  EXPECT_TRUE(Has(out, "Unknown answer \"hello\"."));
  EXPECT_FALSE(app->WUX().InstallStarted);
  EXPECT_EQ(app->WUX().Notebook1.PageIndex, 0) << "Back returned to the warning page before Cancel";
}

TEST_F(ConsoleTest, QuestionsTakeTheirAnswersAndTheirDefaults) {
  std::istringstream in("maybe\nno\n\nc\n\n");
  console::StreamLineSource source(in);
  std::ostringstream out;
  console::ConsoleFrontEnd console(source, out, {});
  EXPECT_FALSE(console.Confirm("Overwrite?"));  // "maybe" refused, then "no"
  EXPECT_TRUE(Has(out.str(), "Please answer [Yes/no]."));
  EXPECT_TRUE(console.Confirm("Again?"));  // empty: Yes
  EXPECT_FALSE(console.ErrorOkCancel("Unable to locate"));
  EXPECT_FALSE(console.WarningNoAbort("Abort Setup Process ?"));  // empty: No
  EXPECT_TRUE(console.Confirm("At the end?"));                    // end of input: the default, Yes
  EXPECT_FALSE(console.ErrorOkCancel("Retry?"));                  // end of input: Cancel
}

TEST_F(ConsoleTest, MissingDiskIsAskedForOnTheConsole) {
  const auto segments =
      BuildSet({{"README.TXT", "r"}, {"DATA.BIN", std::string(40000, 'x') + "0123456789abcdef"}}, 16384);
  WriteConfig("");
  ASSERT_GE(segments.size(), 1u);
  fs::RenameFile(segments[0], "C:\\SETUP\\away.001");
  const std::string out = RunConsole("\n\nc\n");
  EXPECT_TRUE(Has(out, "Please Insert Disk #1 into Floppy Drive. [OK]"));
  EXPECT_TRUE(Has(out, "Error: Unable to locate \"wuxsetup.001\" on this segment!"));
  EXPECT_TRUE(Has(out, "Error Expanding Files!!"));
}

// wux-setup itself, answered through a pipe.
#ifndef _WIN32  // runs the Linux program
TEST_F(ConsoleTest, WuxSetupDrivenThroughAPipe) {
  StandardSet(kLicence, "Show Re-Boot=0\r\n");
  const ProgramResult r =
      RunWuxSetup({"--ui", "console", "--prefix", host.Prefix(), "--set", host.Host(kSetDir)}, "n\na\nn\nn\ni\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(host.ReadFile("C:\\Program Files\\Demo\\README.TXT"), "Read me first.\r\n");
  EXPECT_TRUE(Has(r.output, "(*) Return to Windows after installed")) << r.output;
  EXPECT_TRUE(Has(r.output, "Ready to Start Installing Software"));
}
#endif

#ifndef _WIN32
TEST_F(ConsoleTest, WithoutDisplayOrTerminalWuxSetupNamesTheOptions) {
  const ProgramResult r = RunWuxSetup({"--prefix", host.Prefix(), "--set", host.Host(kSetDir)}, "",
                                      {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.output, "--ui console")) << r.output;
  EXPECT_TRUE(Has(r.output, "--unattended"));
}
#endif

#ifndef _WIN32  // SIGINT; a Windows console sends Ctrl-C to a handler thread
// Presses Ctrl-C while the preparation window waits for its timer.
class InterruptingSource : public console::StreamLineSource {
public:
  using StreamLineSource::StreamLineSource;
  void Sleep(int64_t ms) override {
    if (++sleeps == interruptAt) raise(SIGINT);
    StreamLineSource::Sleep(ms);
  }
  int sleeps = 0;
  int interruptAt = 0;
};

TEST_F(FormsTest, ConsoleInterruptIsTheAbortClickOfThePreparationWindow) {
  StandardSet(kLicence);
  console::CatchInterrupts();
  std::istringstream in("a\n");
  InterruptingSource source(in);
  source.interruptAt = 2;  // the main screen's timer, then the preparation window's
  std::ostringstream out;
  console::ConsoleFrontEnd console(source, out, {});
  SetupApplication app(console, console);
  app.Run();
  EXPECT_NE(out.str().find("Warning: Abort Setup Process ? [No/abort] a"), std::string::npos) << out.str();
  EXPECT_FALSE(app.WUX().Visible());
  EXPECT_FALSE(app.WUX().InstallStarted);
  EXPECT_FALSE(fs::DirectoryExists(app.MainSetup().TempDir));
  EXPECT_TRUE(restarts->empty());
}
#endif

}  // namespace
}  // namespace wux::test
