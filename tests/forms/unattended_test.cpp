// Unattended runs: the wizard walked from options, the exit codes, and the
// answers files.

#include <gtest/gtest.h>

#include <optional>

#include "forms/forms_fixture.h"
#ifndef _WIN32
#include "support/program_runner.h"
#endif
#include "forms/run_recorder.h"
#include "forms/unattended_front_end.h"
#include "install/install_run.h"
#include "install/unattended.h"
#include "platform/file_system.h"

namespace wux {
// Options in test messages: their answers-file lines.
void PrintTo(const UnattendedOptions& options, std::ostream* out) {
  // gtest calls this to print UnattendedOptions in failure messages. It walks the option table in
  // order and writes key=text for each option whose TextIn gives a value, so options left unset
  // print nothing.
  for (const UnattendedOption& option : UnattendedOptionTable())
    if (const auto text = option.TextIn(options)) *out << option.Key() << "=" << *text << "; ";
}
}  // namespace wux

namespace wux::test {
namespace {

// Runs the whole setup application from an UnattendedOptions value and keeps the application and
// its log after the run, so tests can read the wizard's controls and the log once Run has
// returned.
class UnattendedTest : public FormsTest {
protected:
  // Construction order matters: the UI takes the options and the log, the front end takes the
  // options and that UI, and the recorder wraps the same UI. The outcome is asked for only after
  // Run, from the front end together with what the recorder saw.
  UnattendedOutcome RunUnattended(const UnattendedOptions& options) {
    UnattendedUi unattendedUi(options, log);
    UnattendedFrontEnd unattended(options, unattendedUi);
    RunRecorder recorder(unattendedUi);
    // Kept in the member so the wizard (app->WUX()) can be inspected after the run. A later call
    // replaces the previous application.
    app = std::make_unique<SetupApplication>(unattended, recorder);
    app->Run();
    return unattended.Outcome(recorder);
  }
  // Plain substring search over the whole log, so a test can match just the start of a longer
  // message (as the drive Q: case does).
  bool Logged(const std::string& part) const { return log.Text().find(part) != std::string::npos; }

  // Collects every run's messages until Clear is called, which is why looping tests clear it
  // between cases.
  StringOutput log;
  std::unique_ptr<SetupApplication> app;
};

// Each option lands on a wizard control: Folder on CreateFolder, FolderStartMenu on CheckBox1,
// Finish Return on RadioButton2. Return also means no restart is requested.
TEST_F(UnattendedTest, ChoicesFromTheOptions) {
  StandardSet(kLicence);
  UnattendedOptions o;
  o.AcceptLicense = true;
  o.Dest = "C:\\Apps\\Demo";
  o.Folder = "Demo Apps";
  o.FolderStartMenu = true;
  o.Finish = FinishAction::Return;
  // Streaming the log prints it only when the expectation fails.
  EXPECT_EQ(RunUnattended(o), UnattendedOutcome::Installed) << log.Text();
  EXPECT_EQ(host.ReadFile("C:\\Apps\\Demo\\README.TXT"), "Read me first.\r\n");
  const TWUX& w = app->WUX();
  EXPECT_EQ(w.CreateFolder.Text, "Demo Apps");
  EXPECT_TRUE(w.CheckBox1.Checked);
  EXPECT_FALSE(w.CheckBox2.Checked);
  EXPECT_TRUE(w.RadioButton2.Checked);
  EXPECT_TRUE(restarts->empty());
  EXPECT_TRUE(Logged("unattended: licence accepted"));
  EXPECT_TRUE(Logged("unattended: destination C:\\Apps\\Demo"));
}

// A package for the Windows folder alone installs, and the log and standard
// error say what was left out.
TEST_F(UnattendedTest, SetWithoutInstallFolderInstallsWithAWarning) {
  // The only directory entry is <WINDOWS>; no <INSTALLDIR> entry exists, so there is no install
  // folder.
  BuildSet({{"DEMO.TTF", "font"}});
  WriteConfig(
      "[Setup - Main]\r\nInstall Dir=Demo\r\n[Directories]\r\nD0=<WINDOWS>~\r\n[Files]\r\nF0=DEMO.TTF~<WINDOWS>\r\n");
  UnattendedOptions o;
  o.Finish = FinishAction::Return;
  EXPECT_EQ(RunUnattended(o), UnattendedOutcome::Installed) << log.Text();
  EXPECT_EQ(host.ReadFile("C:\\WINDOWS\\DEMO.TTF"), "font");
  // With no install folder, no uninstall record is expected in the Windows folder either.
  EXPECT_FALSE(fs::FileExists("C:\\WINDOWS\\uninstall.cfg"));
  EXPECT_TRUE(Logged(std::string("warning: ") + kNoInstallDirWarning)) << log.Text();
}

// Empty options and a set without a licence: every choice comes from the set's presets. The
// destination is the Install Dir preset under C:\Program Files, and one restart with kEwxReboot is
// recorded.
TEST_F(UnattendedTest, PresetsWhenNoOptionIsGiven) {
  StandardSet("");
  EXPECT_EQ(RunUnattended({}), UnattendedOutcome::Installed) << log.Text();
  EXPECT_EQ(host.ReadFile("C:\\Program Files\\Demo\\README.TXT"), "Read me first.\r\n");
  EXPECT_EQ(app->WUX().CreateFolder.Text, "Demo");
  EXPECT_EQ(*restarts, std::vector<uint32_t>{kEwxReboot}) << "the Ready page presets the restart";
}

// The set presets "Launch Program after installed"; an unattended run
// starts the program only when told to.
TEST_F(UnattendedTest, TheProgramStartsOnlyWithFinishLaunch) {
  // Per case: the --finish value (or none), how many launch requests are expected, and whether the
  // Return radio button ends up checked. Only Launch starts the program and unchecks Return.
  const struct {
    std::optional<FinishAction> finish;
    size_t started;
    bool returnChecked;
  } cases[] = {{std::nullopt, 0, true}, {FinishAction::Launch, 1, false}, {FinishAction::Return, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finish ? ToString(*c.finish) : "no --finish");
    // Scoped to one iteration, so the request count never carries over between cases.
    const ScopedRecordingLauncher launches;
    // The set is rebuilt every iteration, and the extra line presets a program to launch.
    StandardSet("", "Launch=<INSTALLDIR>README.TXT\r\n");
    UnattendedOptions o;
    o.Finish = c.finish;
    EXPECT_EQ(RunUnattended(o), UnattendedOutcome::Installed) << log.Text();
    EXPECT_EQ(launches.Requests().size(), c.started);
    EXPECT_EQ(app->WUX().RadioButton2.Checked, c.returnChecked);
    // !c.finish is true only for the nullopt case, so the message must appear exactly when
    // --finish is absent.
    EXPECT_EQ(Logged("the program is not started without --finish launch"), !c.finish) << log.Text();
    // Clears the log so the next case's Logged checks see only its own run.
    log.Clear();
  }
}

TEST_F(UnattendedTest, AProgramThatCannotBeStartedIsReported) {
  StandardSet("", "Launch=<INSTALLDIR>README.TXT\r\n");
  // The launcher refuses with kSeErrNoAssoc. The files are still installed, but the outcome
  // becomes LaunchFailed and the log carries the reason.
  const ScopedRecordingLauncher refusing(kSeErrNoAssoc);
  UnattendedOptions o;
  o.Finish = FinishAction::Launch;
  EXPECT_EQ(RunUnattended(o), UnattendedOutcome::LaunchFailed) << log.Text();
  EXPECT_EQ(host.ReadFile("C:\\Program Files\\Demo\\README.TXT"), "Read me first.\r\n");
  EXPECT_TRUE(
      Logged("warning: The program C:\\Program Files\\Demo\\README.TXT was not started: no program is "
             "associated with it"))
      << log.Text();
}

// A set packed without install.exe installs; only the copy of the setup
// program in the install folder is left out.
TEST_F(UnattendedTest, SetWithoutTheSetupProgramInstalls) {
  StandardSet("");
  // Only install.exe is removed; the segments and install.cfg stay.
  fs::DeleteFile(std::string(kSetDir) + "\\install.exe");
  UnattendedOptions o;
  o.Finish = FinishAction::Return;
  EXPECT_EQ(RunUnattended(o), UnattendedOutcome::Installed) << log.Text();
  EXPECT_EQ(host.ReadFile("C:\\Program Files\\Demo\\README.TXT"), "Read me first.\r\n");
  // install.cfg is still copied into the install folder; only install.exe is left out.
  EXPECT_TRUE(fs::FileExists("C:\\Program Files\\Demo\\install.cfg"));
  EXPECT_FALSE(fs::FileExists("C:\\Program Files\\Demo\\install.exe"));
  EXPECT_TRUE(Logged("has no install.exe: the install goes on without a copy of the setup program")) << log.Text();
}

TEST_F(UnattendedTest, LicenceNotAcceptedInstallsNothing) {
  StandardSet(kLicence);
  // kLicence makes the set ask for the licence, and no options means it is not accepted. The log
  // names the option that would accept it.
  EXPECT_EQ(RunUnattended({}), UnattendedOutcome::LicenceNotAccepted);
  EXPECT_FALSE(fs::DirectoryExists("C:\\Program Files\\Demo"));
  EXPECT_FALSE(app->WUX().InstallStarted);
  EXPECT_TRUE(restarts->empty());
  EXPECT_TRUE(Logged("--accept-license"));
}

TEST_F(UnattendedTest, MissingSegmentFailsWithoutWaiting) {
  // 40004 bytes in 16384-byte segments gives several segments. The last one is deleted, so the
  // prompt's disk number equals segments.size() because disks count from 1.
  const auto segments = BuildSet({{"README.TXT", "r"}, {"DATA.BIN", std::string(40000, 'x') + "tail"}}, 16384);
  WriteConfig("[Directories]\r\nD=<INSTALLDIR>~\r\n");
  fs::DeleteFile(segments.back());
  EXPECT_EQ(RunUnattended({}), UnattendedOutcome::Failed);
  EXPECT_FALSE(app->WUX().InstallStarted);
  EXPECT_TRUE(Logged("Please Insert Disk #" + std::to_string(segments.size()) + " into Floppy Drive."));
  // The unattended UI answers the disk prompt with Cancel instead of waiting for a disk.
  EXPECT_TRUE(Logged("-> Cancel"));
  EXPECT_TRUE(Logged("Error Expanding Files!!"));
}

TEST_F(UnattendedTest, FileThatCannotBeCopiedFailsTheRun) {
  StandardSet("");
  // MISSING.TXT is listed but not in the set. The install runs to the end (InstallFinished), yet
  // the outcome is Failed and the file's error is logged.
  WriteConfig(
      "[Setup - "
      "Main]\r\n[Directories]\r\nD=<INSTALLDIR>~\r\n[Files]\r\nF0=README.TXT~<INSTALLDIR>\r\nF1=MISSING.TXT~<"
      "INSTALLDIR>\r\n");
  EXPECT_EQ(RunUnattended({}), UnattendedOutcome::Failed);
  EXPECT_TRUE(app->WUX().InstallFinished);
  EXPECT_TRUE(Logged("ERROR on MISSING.TXT"));
}

TEST_F(UnattendedTest, ChoicesTheSetDoesNotOfferFailBeforeInstalling) {
  StandardSet("");
  UnattendedOptions o;
  // The standard set does not offer a network install, so asking for one fails before
  // InstallStarted.
  o.Type = InstallType::Network;
  EXPECT_EQ(RunUnattended(o), UnattendedOutcome::Failed);
  EXPECT_FALSE(app->WUX().InstallStarted);
  EXPECT_TRUE(Logged("--type network"));
}

// A destination or program folder Windows would refuse (from the options or
// the set's presets), or a drive that is not there, ends the run before
// anything is made, with the reason in the log.
TEST_F(UnattendedTest, RefusedFoldersFailBeforeAnythingIsMade) {
  struct Case {
    // presets goes before the fixed lines. Since "Install Dir=Demo Punkt." then wins over the
    // later "Install Dir=Demo", the first occurrence of a key is the one used.
    const char* presets;  // extra [Setup - Main] lines
    std::optional<std::string> dest, folder;
    std::string logged;
  };
  // Covers a device name, an absent drive, a trailing dot from a preset, and a bad character from
  // an option and from a preset. The preset's byte \xFC shows up in the log as the two bytes
  // \xC3\xBC.
  const Case cases[] = {
      {"", "C:\\CON\\x", std::nullopt,
       "unattended: Cannot install into \"C:\\CON\\x\": \"CON\" is the name of a device in Windows."},
      {"", "Q:\\Games", std::nullopt, "unattended: Cannot install into \"Q:\\Games\": drive Q: is not "},
      {"Install Dir=Demo Punkt.\r\n", std::nullopt, std::nullopt,
       "unattended: Cannot install into \"C:\\Program Files\\Demo Punkt.\": the name ends in a dot"},
      {"", std::nullopt, "a|b",
       "unattended: Cannot use \"a|b\" as the program folder: the character '|' is not allowed in a name."},
      {"Folder=Spiele: f\xFCr\r\n", std::nullopt, std::nullopt,
       "unattended: Cannot use \"Spiele: f\xC3\xBCr\" as the program folder: the character ':' is not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    StandardSet("");
    WriteConfig(std::string("[Setup - Main]\r\n") + c.presets +
                "Install Dir=Demo\r\nAdd to Program Files=1\r\nFolder=Demo\r\n[Directories]\r\nD=<INSTALLDIR>~\r\n");
    // Cleared after the set is built, so only this run's messages are searched.
    log.Clear();
    UnattendedOptions o;
    o.Dest = c.dest;
    o.Folder = c.folder;
    EXPECT_EQ(RunUnattended(o), UnattendedOutcome::Failed);
    EXPECT_FALSE(app->WUX().InstallStarted);
    EXPECT_TRUE(Logged(c.logged)) << log.Text();
    // Not even C:\Program Files may be created, and the refused C:\CON path must not exist either.
    EXPECT_FALSE(fs::DirectoryExists("C:\\Program Files")) << "nothing made";
    EXPECT_FALSE(fs::DirectoryExists("C:\\CON"));
  }
}

#ifndef _WIN32  // runs the Linux program
// A value for each kind of option, unlike the presets of the set of the test
// below, which presets a network install and a restart: the last word of
// each choice.
std::string CommandLineSample(const UnattendedOption& option, const TempHost& host) {
  // Choice returns the second-to-last entry of choices; with three choices that is the middle one.
  // A choice option therefore needs at least two entries.
  switch (option.kind) {
    case OptionKind::Text: return "Demo Tools";
    case OptionKind::WindowsPath: return "C:\\Apps\\Demo";
    case OptionKind::HostPath: return host.Host("C:\\setup.log");
    case OptionKind::YesNo: return "no";
    case OptionKind::Flag: return "yes";
    // HostPath is built from the host path of C:\setup.log, the same file the log run below reads.
    case OptionKind::Choice: return option.choices[option.choices.size() - 2];
  }
  // Reached only for a kind value outside the listed enumerators.
  return {};
}

TEST_F(UnattendedTest, WuxSetupExitCodesAndAnswersFiles) {
  // A set that asks every question an option answers once its NOTES.TXT is
  // in C:\Apps\Demo; its network install is README.TXT alone.
  BuildSet({{"README.TXT", "Read me first.\r\n"}, {"NOTES.TXT", "new notes"}, {"license.txt", kLicence}});
  WriteConfig(
      "[Setup - Main]\r\nInstall Dir=Demo\r\nAdd to Program Files=1\r\nFolder=Demo\r\nWork Station Prompt=1\r\n"
      "[Directories]\r\nDir0=<INSTALLDIR>~\r\n"
      "[Files]\r\nFile0=C:\\SRC\\README.TXT~<INSTALLDIR>\r\nFile1=C:\\SRC\\NOTES.TXT~<INSTALLDIR>\r\n"
      "[Files - OverWrite]\r\nFile #1=1\r\n"
      "[Desktop]\r\nD0=Read Me~<INSTALLDIR>README.TXT~X~X~\r\n"
      "[WorkStation]\r\nW0=C:\\SRC\\README.TXT~<INSTALLDIR>\r\n");
  // The existing NOTES.TXT lets the overwrite option be observed: the "no" sample must leave "old
  // notes" in place.
  host.WriteFile("C:\\Apps\\Demo\\NOTES.TXT", "old notes");
  // Every run shares these arguments. withArgs copies them and appends the extra ones, so the base
  // list never changes.
  const std::string base[] = {"--prefix", host.Prefix(), "--set", host.Host(kSetDir), "--no-menu", "--unattended"};
  const std::vector<std::string> args(std::begin(base), std::end(base));
  const auto withArgs = [&args](std::initializer_list<std::string> more) {
    std::vector<std::string> all = args;
    all.insert(all.end(), more);
    return all;
  };
  // No --accept-license while the set carries license.txt gives exit code 3 and nothing installed.
  ProgramResult r = RunWuxSetup(args, "");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_FALSE(fs::DirectoryExists("C:\\Program Files\\Demo"));

  const std::string answers = host.Host("C:\\answers.ini");
  r = RunWuxSetup(withArgs({"--accept-license", "--finish", "return", "--folder", "Demo Tools", "--log",
                            host.Host("C:\\setup.log"), "--save-answers", answers}),
                  "");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(host.ReadFile("C:\\Program Files\\Demo\\README.TXT"), "Read me first.\r\n");
  // The saved answers include Dest even though no --dest was given: the destination actually used
  // is recorded.
  const UnattendedOptions saved = ReadAnswersFile(answers);
  EXPECT_EQ(saved.Dest, std::optional<std::string>("C:\\Program Files\\Demo"));
  EXPECT_EQ(saved.Folder, std::optional<std::string>("Demo Tools"));
  EXPECT_EQ(saved.Finish, std::optional<FinishAction>(FinishAction::Return));
  EXPECT_EQ(saved.AcceptLicense, std::optional<bool>(true));
  EXPECT_NE(host.ReadFile("C:\\setup.log").find("unattended: exit code 0"), std::string::npos);

  // The answers played back, with the command line winning.
  r = RunWuxSetup(withArgs({"--answers", answers, "--dest", "C:\\Again"}), "");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(host.ReadFile("C:\\Again\\README.TXT"), "Read me first.\r\n");

  // Every option given: the run records each as given (where it logged is
  // not a choice), and the answers file played back makes the same choices.
  std::vector<std::string> everyOption = args;
  UnattendedOptions given;
  // Builds the command line and the expected UnattendedOptions side by side. A flag takes no value
  // on the command line, but Set still receives "yes" for it.
  for (const UnattendedOption& option : UnattendedOptionTable()) {
    const std::string value = CommandLineSample(option, host);
    everyOption.push_back(option.name);
    if (option.kind != OptionKind::Flag) everyOption.push_back(value);
    option.Set(given, option.name, value);
  }
  everyOption.push_back("--save-answers");
  everyOption.push_back(answers);
  r = RunWuxSetup(everyOption, "");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(host.ReadFile("C:\\Apps\\Demo\\README.TXT"), "Read me first.\r\n");
  EXPECT_EQ(host.ReadFile("C:\\Apps\\Demo\\NOTES.TXT"), "old notes");
  UnattendedOptions recorded = given;
  // The log file is not part of the answers file, so it is dropped from the expected options
  // before comparing.
  recorded.LogFile.reset();
  EXPECT_EQ(ReadAnswersFile(answers), recorded);

  const std::string replayed = host.Host("C:\\replayed.ini");
  // Playing the saved answers back and saving again must give the same options, and the NOTES.TXT
  // overwrite choice still holds.
  r = RunWuxSetup(withArgs({"--answers", answers, "--save-answers", replayed}), "");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadAnswersFile(replayed), recorded);
  EXPECT_EQ(host.ReadFile("C:\\Apps\\Demo\\NOTES.TXT"), "old notes");
}

// A usage error is found before anything is made: no prefix, no log.
TEST_F(UnattendedTest, WuxSetupUsageErrorsMakeNothing) {
  StandardSet(kLicence);
  // One file serves twice: as a --set that is not a folder, and as an answers file whose type
  // value is rejected.
  host.WriteFile("C:\\bad.ini", "[Answers]\r\ntype=fulll\r\n");
  fs::ForceDirectories("C:\\empty");
  const std::string set = host.Host(kSetDir);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--set", set, "--type", "fulll"}, "--type: expected full or network, not \"fulll\""},
      {{"--set", set, "--finish", "reboto"}, "--finish: expected launch, return or reboot, not \"reboto\""},
      {{"--set", set, "--overwrite", "maybe"}, "--overwrite: expected yes or no, not \"maybe\""},
      {{"--set", host.Host("C:\\nowhere")}, "--set: no such folder: " + host.Host("C:\\nowhere")},
      {{"--set", host.Host("C:\\bad.ini")}, "--set: not a folder: " + host.Host("C:\\bad.ini")},
      {{"--set", host.Host("C:\\empty")}, "--set: no install set in " + host.Host("C:\\empty")},
      {{}, "no install set in the current folder "},
      {{"--set", set, "--answers", host.Host("C:\\none.ini")}, "--answers: no such file: " + host.Host("C:\\none.ini")},
      {{"--set", set, "--answers", host.Host("C:\\bad.ini")}, "type: expected full or network, not \"fulll\""},
      {{"--set", set, "--log", host.Host("C:\\no\\such\\folder\\setup.log")}, "--log: Cannot create file"},
      {{"--set", set, "--typ", "full"}, "wux-setup: unknown option --typ"},
      {{"--set", set, "--type"}, "wux-setup: --type: a value is missing (full|network)"},
  };
  // This prefix does not exist yet. Each case must leave it uncreated, which shows the usage error
  // was found before anything was made.
  const std::string prefix = host.Prefix() + "/new prefix";
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--prefix", prefix, "--unattended", "--accept-license"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunWuxSetup(args, "");
    // Usage errors exit with 2, unlike 3 for an unaccepted licence and 0 for success.
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("wux-setup: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.message << "\n" << r.output;
    EXPECT_FALSE(fs::DirectoryExists(fs::WindowsPathOf(prefix))) << r.output;
  }
}

// Each option, given without --unattended, is a usage error naming it.
TEST_F(UnattendedTest, WuxSetupTakesUnattendedOptionsOnlyWithUnattended) {
  for (const UnattendedOption& option : UnattendedOptionTable()) {
    // --ui console with no --unattended, followed by one option from the table and a sample value
    // unless it is a flag.
    std::vector<std::string> args = {"--prefix", host.Prefix(), "--ui", "console", option.name};
    if (option.kind != OptionKind::Flag) args.push_back(CommandLineSample(option, host));
    const ProgramResult r = RunWuxSetup(args, "");
    const std::string message =
        std::string("wux-setup: ") + option.name + " applies to unattended installs; add --unattended.";
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
}
#endif

#ifndef _WIN32
TEST_F(UnattendedTest, UnattendedAndUiExcludeEachOther) {
  // --unattended and --ui together are rejected with the usage exit code 2.
  const ProgramResult r = RunWuxSetup({"--unattended", "--ui", "console"}, "");
  EXPECT_EQ(r.exitCode, 2) << r.output;
}
#endif

}  // namespace
}  // namespace wux::test
