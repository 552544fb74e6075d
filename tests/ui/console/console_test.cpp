// The console front end: a whole run answered line by line, in process and
// through a pipe into wux-setup.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "forms/forms_fixture.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/shell_folders.h"
#ifndef _WIN32
#include "support/program_runner.h"
#include "support/terminal_session.h"
#endif
#include "ui/console/console_front_end.h"
#include "ui/console/console_views.h"

namespace wux::test {
namespace {

class ConsoleTest : public FormsTest {
protected:
  // Runs the setup on the console with these answers; returns what it printed.
  std::string RunConsole(const std::string& answers) {
    console::TextLineSource source(answers);
    StringOutput out;
    console::ConsoleFrontEnd console(source, out, {});
    app = std::make_unique<SetupApplication>(console, console);
    app->Run();
    return out.Text();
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
  EXPECT_TRUE(Has(out, "Next is not offered here: a = Accept, d = Decline, c = Cancel, b = Back.")) << out;
  EXPECT_TRUE(Has(out, "Unknown answer \"hello\"."));
  EXPECT_FALSE(app->WUX().InstallStarted);
  EXPECT_EQ(app->WUX().Notebook1.PageIndex, 0) << "Back returned to the warning page before Cancel";
}

// Answers the pages cannot take are refused with what the page offers, the
// range of a list or the drives there are; nothing changes.
TEST_F(ConsoleTest, RefusalsSayWhatIsOffered) {
  for (const char* folder : {"Games", "Tools", "Accessories"})
    fs::ForceDirectories(HostShellFolders().programs + "\\" + folder);
  const std::string longAnswer(3000, 'x');
  const struct {
    std::string answers;  // after the warning page and the licence
    std::string said;
  } cases[] = {
      {longAnswer, "Unknown answer \"" + std::string(console::kQuotedAnswerLength, 'x') + "...\"."},
      {"n\nn\n", "Next is not offered here: 2 / 3 = when installed, c = Cancel, b = Back, i = Install."},
      {"n\n99", "There is no folder 99 in the list: choose 1 to 3."},
      {"n\nf", "Type f and the folder name (f My Programs); f \"\" leaves the program folder empty."},
      {"r\n99", "There is no folder 99 in the list: choose 1 to "},
      {"r\nQ:", "There is no drive Q:; the drives are C: and Z:."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    StandardSet(kLicence);
    const std::string out = RunConsole("n\na\n" + c.answers + "\n");
    EXPECT_TRUE(Has(out, c.said)) << out;
    EXPECT_FALSE(app->WUX().InstallStarted);
    EXPECT_EQ(app->WUX().CreateFolder.Text, "Demo");
    EXPECT_EQ(app->WUX().Label1.Caption, "C:\\Program Files\\Demo");
  }
  // The licence page, where only Accept and Decline lead on.
  StandardSet(kLicence);
  EXPECT_TRUE(Has(RunConsole("n\n\n"), "Next is not offered here: a = Accept, d = Decline, c = Cancel, b = Back."));
}

// A long answer is quoted cut between two characters of the code page.
TEST(QuotedAnswerTest, CutBetweenCharacters) {
  const std::string limit(console::kQuotedAnswerLength, 'x');
  std::string hiragana;  // U+3042 thirty times, two bytes each in code page 932
  for (int i = 0; i < 30; ++i) hiragana += "\x82\xA0";
  const struct {
    const char* codePage;
    std::string answer, quoted;
  } cases[] = {
      {"1252", limit, limit},
      {"1252", limit + "y", limit + "..."},
      {"1252", std::string(50, '\xBF'), std::string(40, '\xBF') + "..."},  // inverted question marks
      {"932", "a" + hiragana, "a" + hiragana.substr(0, 38) + "..."},       // the 20th would end past the limit
      {"932", "ab" + hiragana, "ab" + hiragana.substr(0, 38) + "..."},
  };
  for (const auto& c : cases) {
    SetCodePage(c.codePage);
    EXPECT_EQ(console::QuotedAnswer(c.answer), c.quoted) << c.codePage << " " << c.answer;
  }
  SetCodePage("1252");
}

TEST_F(ConsoleTest, FolderNameCanBeEmptied) {
  StandardSet(kLicence);
  const std::string out = RunConsole("n\na\nn\nf \"\"\n");
  EXPECT_EQ(app->WUX().CreateFolder.Text, "");
  EXPECT_TRUE(Has(out, "Program folder: \n")) << out;
}

// Every page is titled for people, not by the form's names for them.
TEST_F(ConsoleTest, PageTitles) {
  StandardSet(kLicence, "Work Station Prompt=1\r\n");
  const std::string out = RunConsole("n\na\nn\nn\nn\n");
  for (const char* title :
       {"Warning", "Licence Agreement", "Destination Directory", "Program Folder", "Install Type", "Ready to Install"})
    EXPECT_TRUE(Has(out, std::string("---- WUX32 - Setup - ") + title + " ")) << title << "\n" << out;
  for (const char* name : {"page1", "Page2", "Page3", "Page4", "installtype", "Page5"})
    EXPECT_FALSE(Has(out, name)) << name;
}

// Names are taken in the set's code page: a folder it cannot hold is asked
// for again, one Windows would refuse is named by Next, and a good one
// installs under its own name.
TEST_F(ConsoleTest, TypedNamesAreHeldInTheCodePageOrRefusedWithTheReason) {
  StandardSet("");
  const std::string out = RunConsole(
      "n\n"                                 // warning page
      "n\n"                                 // destination: next
      "f \u041d\u0430\u0431\u043e\u0440\n"  // folders: a name cp1252 lacks
      "f Spiele: f\u00fcr\n"                //   one Windows refuses
      "n\n"                                 //   next: refused
      "\n"                                  //   OK
      "f Spiele f\u00fcr Kinder\n"          //   a good one
      "n\n"                                 //   next
      "2\n"                                 // ready: return to Windows
      "i\n");                               //   install
  EXPECT_TRUE(app->WUX().InstallFinished) << out;
  EXPECT_TRUE(Has(out, "That answer cannot be taken: the character '\u041d' (U+041D) is not in code page CP1252."))
      << out;
  EXPECT_TRUE(Has(out,
                  "Cannot use \"Spiele: f\u00fcr\" as the program folder: the character ':' is not allowed in a "
                  "name."))
      << out;
  EXPECT_EQ(app->WUX().CreateFolder.Text, "Spiele f\xFCr Kinder");
}

TEST_F(ConsoleTest, QuestionsTakeTheirAnswersAndTheirDefaults) {
  console::TextLineSource source("maybe\nno\n\nc\n\n");
  StringOutput out;
  console::ConsoleFrontEnd console(source, out, {});
  EXPECT_FALSE(console.Confirm("Overwrite?"));  // "maybe" refused, then "no"
  EXPECT_TRUE(Has(out.Text(), "Please answer [Yes/no]."));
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

#ifndef _WIN32  // a pseudo-terminal
// Ctrl-C typed at a question of the install run ends the run there: not
// installed, no restart, exit code 1.
TEST_F(ConsoleTest, CtrlCAtAnInstallQuestionCancelsTheRun) {
  BuildSet({{"README.TXT", "Read me first.\r\n"}});
  WriteConfig(
      "[Setup - Main]\r\nInstall Dir=Demo\r\nAdd to Program Files=1\r\nFolder=Demo\r\n"
      "[Directories]\r\nDir0=<INSTALLDIR>~\r\n[Files]\r\nFile0=C:\\SRC\\README.TXT~<INSTALLDIR>\r\n"
      "[Desktop]\r\nD0=Read Me~<INSTALLDIR>README.TXT~X~X~\r\n");
  TerminalSession terminal(
      {BuiltProgram("wux-setup"), "--ui", "console", "--prefix", host.Prefix(), "--set", host.Host(kSetDir)},
      {.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"}});
  // Warning, destination and folders page: Next; the Ready page: Install.
  for (const char* keys : {"\r", "\r", "\r", "i\r"}) {
    ASSERT_TRUE(terminal.WaitFor(" > ")) << terminal.Output();
    terminal.Type(keys);
  }
  ASSERT_TRUE(terminal.WaitFor("Add Read Me to Desktop? [Yes/no]")) << terminal.Output();
  terminal.Type("\x03");
  EXPECT_EQ(terminal.Wait(), 1) << terminal.Output();
  EXPECT_TRUE(Has(terminal.Output(), "Setup was interrupted: the installation is not complete.")) << terminal.Output();
  EXPECT_FALSE(Has(terminal.Output(), "Add Read Me to Start Menu?")) << terminal.Output();
  EXPECT_FALSE(fs::FileExists(HostShellFolders().desktop + "\\Read Me.lnk"));
}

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
class InterruptingSource : public console::TextLineSource {
public:
  using TextLineSource::TextLineSource;
  void Sleep(int64_t ms) override {
    if (++sleeps == interruptAt) raise(SIGINT);
    TextLineSource::Sleep(ms);
  }
  int sleeps = 0;
  int interruptAt = 0;
};

TEST_F(FormsTest, ConsoleInterruptIsTheAbortClickOfThePreparationWindow) {
  StandardSet(kLicence);
  console::CatchInterrupts();
  InterruptingSource source("a\n");
  source.interruptAt = 2;  // the main screen's timer, then the preparation window's
  StringOutput out;
  console::ConsoleFrontEnd console(source, out, {});
  SetupApplication app(console, console);
  app.Run();
  EXPECT_NE(out.Text().find("Warning: Abort Setup Process ? [No/abort] a"), std::string::npos) << out.Text();
  EXPECT_FALSE(app.WUX().Visible());
  EXPECT_FALSE(app.WUX().InstallStarted);
  EXPECT_FALSE(fs::DirectoryExists(app.MainSetup().TempDir));
  EXPECT_TRUE(restarts->empty());
}
#endif

}  // namespace
}  // namespace wux::test
