/*
 * These tests cover unattended installs. UnattendedUi answers each wizard prompt from
 * UnattendedOptions, falling back to the default answer when an option is unset, and writes every
 * prompt with its answer to a diagnostics stream and an optional log file. Answers files hold one
 * [Answers] section with a line for each set option; ReadAnswersFile and WriteAnswersFile must
 * round-trip them, and MergedWith lets the argument's options override. Text options arrive as
 * UTF-8, are held in the set's code page, and are refused with a message naming the option and the
 * reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "install/unattended.h"
#include "install_fixture.h"
#include "support/host_files.h"

namespace wux {
// Options in test messages: their answers-file lines.
void PrintTo(const UnattendedOptions& options, std::ostream* out) {
  // Prints only the options that hold a value, as key=value pairs, so a failed comparison of two
  // option sets shows readable answers-file lines.
  for (const UnattendedOption& option : UnattendedOptionTable())
    if (const auto text = option.TextIn(options)) *out << option.Key() << "=" << *text << "; ";
}
}  // namespace wux

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

// Questions are matched to options by their text: Overwrite and Desktop are false, so those answer
// No. Start Menu and the unrelated moon question fall back to Yes, while ErrorOkCancel and
// InputQuery answer Cancel (false).
TEST(UnattendedUi, AnswersEachQuestionByItsOptionAndLogsEverything) {
  TempFolder scratch;
  UnattendedOptions options;
  options.Overwrite = false;
  options.Desktop = false;
  options.LogFile = scratch.HostPath() + "/setup.log";
  StringOutput diagnostics;
  UnattendedUi ui(options, diagnostics);

  EXPECT_FALSE(ui.Confirm("File Already Exists (a.txt). Overwrite?"));
  EXPECT_FALSE(ui.Confirm("Add Demo to Desktop?"));
  EXPECT_TRUE(ui.Confirm("Add Demo to Start Menu?"));  // not given: the default button
  EXPECT_TRUE(ui.Confirm("Add Demo to the moon?"));
  ui.ShowMessage("ERROR on b\xE9.txt");
  // The message's line break pair is logged as a single space, as the expected text below shows.
  EXPECT_FALSE(ui.ErrorOkCancel("Unable to locate \"wuxsetup.002\" on this segment!\n\rCorrect and then press OK"));
  std::string dir = "C:\\";
  EXPECT_FALSE(ui.InputQuery("Mount Segment #2", "Directory Path:", dir));
  ui.ShowException("Unable to write to C:\\x.ini");

  // The message line must come out in UTF-8, though ShowMessage was given the code-page byte.
  const std::string expected =
      "question: File Already Exists (a.txt). Overwrite? -> No\n"
      "question: Add Demo to Desktop? -> No\n"
      "question: Add Demo to Start Menu? -> Yes\n"
      "question: Add Demo to the moon? -> Yes\n"
      "message: ERROR on b\xC3\xA9.txt\n"
      "error: Unable to locate \"wuxsetup.002\" on this segment! Correct and then press OK -> Cancel\n"
      "input: Mount Segment #2: Directory Path: -> Cancel\n"
      "error: Unable to write to C:\\x.ini\n";
  EXPECT_EQ(diagnostics.Text(), expected);
  // The log file must receive exactly the same text as the diagnostics stream.
  EXPECT_EQ(ReadHostFile(*options.LogFile), expected);
  // Every call counts as a prompt, ShowMessage and ShowException included, so eight calls give
  // eight prompts.
  EXPECT_EQ(ui.Prompts().size(), 8u);
}

// With nothing set, Confirm answers true and WarningNoAbort answers false, so setup carries on.
TEST(UnattendedUi, UnsetOptionsTakeTheDefaultButton) {
  StringOutput diagnostics;
  UnattendedUi ui(UnattendedOptions{}, diagnostics);
  EXPECT_TRUE(ui.Confirm("File Already Exists (a.txt). Overwrite?"));
  EXPECT_TRUE(ui.Confirm("Add Demo to Desktop?"));
  EXPECT_FALSE(ui.WarningNoAbort("Abort Setup Process ?"));
}

// The log file is opened when the object is built, so a missing folder makes the constructor
// itself throw EFCreateError.
TEST(UnattendedUi, UnwritableLogFails) {
  UnattendedOptions options;
  options.LogFile = "/nonexistent-folder/setup.log";
  StringOutput diagnostics;
  EXPECT_THROW(UnattendedUi(options, diagnostics), EFCreateError);
}

class UnattendedRunTest : public InstallFixture {};

TEST_F(UnattendedRunTest, InstallRunTakesItsAnswersFromTheOptions) {
  config.DirectoriesList = {"<INSTALLDIR>~"};
  config.FilesList = {"D:\\Work\\a.txt~<INSTALLDIR>~X", "D:\\Work\\b.txt~<INSTALLDIR>~X"};
  // The X marks in the shortcut entry are what make both the Desktop and the Start Menu questions
  // come up.
  config.DesktopList = {"Demo~<INSTALLDIR>a.txt~X~X~"};
  PutTemp("a.txt", "new a");
  PutTemp("b.txt", "new b");
  prefix.WriteFile("C:\\Program Files\\Demo\\a.txt", "old a");
  UnattendedOptions options;
  options.Overwrite = false;
  options.StartMenu = false;
  StringOutput diagnostics;
  UnattendedUi unattended(options, diagnostics);

  RunInstallation(wizard, config, folders, unattended);

  EXPECT_EQ(Read("C:\\Program Files\\Demo\\a.txt"), "old a");
  EXPECT_EQ(Read("C:\\Program Files\\Demo\\b.txt"), "new b");
  EXPECT_TRUE(fs::FileExists("C:\\WINDOWS\\Desktop\\Demo.lnk"));
  EXPECT_FALSE(fs::FileExists("C:\\WINDOWS\\Start Menu\\Demo.lnk"));
  // Only the three questions that arose are logged, in the order the install asked them.
  EXPECT_EQ(diagnostics.Text(),
            "question: File Already Exists (a.txt). Overwrite? -> No\n"
            "question: Add Demo to Desktop? -> Yes\n"
            "question: Add Demo to Start Menu? -> No\n");
}

// Every option is set, with booleans both true and false, so a round trip must keep false values
// and not only the fact that a value is present.
UnattendedOptions FullOptions() {
  UnattendedOptions o;
  o.Dest = "C:\\Apps\\Demo";
  o.Folder = "Demo Tools";
  o.Type = InstallType::Network;
  o.Finish = FinishAction::Reboot;
  o.Overwrite = false;
  o.Desktop = true;
  o.StartMenu = false;
  o.FolderDesktop = true;
  o.FolderStartMenu = false;
  o.AcceptLicense = true;
  o.LogFile = "/var/log/demo-setup.log";
  return o;
}

// The file must hold CRLF lines, lower-case yes/no and choice words, and keys in table order.
TEST(AnswersFile, RoundTripsEveryOption) {
  TempHost prefix;
  const std::string path = prefix.Prefix() + "/answers.ini";
  WriteAnswersFile(path, FullOptions());
  EXPECT_EQ(ReadHostFile(path),
            "[Answers]\r\ndest=C:\\Apps\\Demo\r\nfolder=Demo Tools\r\ntype=network\r\nfinish=reboot\r\n"
            "overwrite=no\r\ndesktop=yes\r\nstartmenu=no\r\nfolder-desktop=yes\r\nfolder-startmenu=no\r\n"
            "accept-license=yes\r\nlog=/var/log/demo-setup.log\r\n");
  EXPECT_EQ(ReadAnswersFile(path), FullOptions());

  // Saving again replaces the section: options no longer set disappear.
  UnattendedOptions fewer;
  fewer.Finish = FinishAction::Launch;
  // Writing again replaces the whole [Answers] section, so the read-back holds only Finish.
  WriteAnswersFile(path, fewer);
  EXPECT_EQ(ReadAnswersFile(path), fewer);
}

// A value of each kind of option: set, it is unlike the unset default.
std::string SampleText(const UnattendedOption& option) {
  switch (option.kind) {
    case OptionKind::Text: return "Demo Tools";
    case OptionKind::WindowsPath: return "C:\\Apps\\Demo";
    case OptionKind::HostPath: return "/var/log/demo-setup.log";
    case OptionKind::YesNo: return "no";
    case OptionKind::Flag: return "yes";
    // Takes the last entry of the option's choices.
    case OptionKind::Choice: return option.choices.back();
  }
  // Reached only for a kind value outside the enumerators listed above; such an option gets an
  // empty text.
  return {};
}

// Every option of the table, alone and all together, through an answers
// file and MergedWith.
TEST(AnswersFile, EveryOptionOfTheTableRoundTrips) {
  TempHost prefix;
  const std::string path = prefix.Prefix() + "/answers.ini";
  UnattendedOptions all;
  // For each option alone, it checks the following. Set must give a value only to that option; the
  // file holds just the header and its one line; reading it back yields equal options; merging
  // with an empty set in either order changes nothing.
  for (const UnattendedOption& option : UnattendedOptionTable()) {
    SCOPED_TRACE(option.name);
    UnattendedOptions one;
    option.Set(one, option.name, SampleText(option));
    for (const UnattendedOption& other : UnattendedOptionTable())
      EXPECT_EQ(other.TextIn(one), &other == &option ? std::optional(SampleText(option)) : std::nullopt) << other.name;

    WriteAnswersFile(path, one);
    EXPECT_EQ(ReadHostFile(path), "[Answers]\r\n" + std::string(option.Key()) + "=" + SampleText(option) + "\r\n");
    EXPECT_EQ(ReadAnswersFile(path), one);
    EXPECT_EQ(UnattendedOptions{}.MergedWith(one), one);
    EXPECT_EQ(one.MergedWith({}), one);
    // The one-option sets never overlap, so each merge adds one option and all ends with every
    // option at its sample value.
    all = all.MergedWith(one);
  }
  WriteAnswersFile(path, all);
  EXPECT_EQ(ReadAnswersFile(path), all);
  for (const UnattendedOption& option : UnattendedOptionTable())
    EXPECT_EQ(option.TextIn(all), SampleText(option)) << option.name;
}

TEST(AnswersFile, CommandLineWins) {
  TempHost prefix;
  const std::string path = prefix.Prefix() + "/answers.ini";
  // A hand-written file with a lower-case section name, spaces around '=', a key and a value in
  // mixed case, and a quoted value; all of these must be accepted.
  std::ofstream(path) << "[answers]\nType = Network\nOVERWRITE=no\ndest=\"C:\\Old Place\"\n";
  UnattendedOptions commandLine;
  commandLine.Overwrite = true;
  commandLine.Folder = "Mine";

  // Options from the argument win: Overwrite true beats the file's no, and Folder comes only from
  // the command line. Dest comes only from the file, without its quotes, and Finish, set in
  // neither, stays unset.
  const UnattendedOptions merged = ReadAnswersFile(path).MergedWith(commandLine);

  EXPECT_EQ(merged.Type, InstallType::Network);
  EXPECT_EQ(merged.Overwrite, true);
  EXPECT_EQ(merged.Dest, "C:\\Old Place");
  EXPECT_EQ(merged.Folder, "Mine");
  EXPECT_FALSE(merged.Finish.has_value());
}

// Each bad file must throw EUnattendedOption whose message holds both the file's path and the
// specific complaint, whether that is a bad choice, an unknown key or a bad yes/no.
TEST(AnswersFile, BadFilesAreNamedInTheError) {
  TempHost prefix;
  const std::string path = prefix.Prefix() + "/answers.ini";
  const std::pair<const char*, const char*> cases[] = {
      {"[Answers]\ntype=partial\n", "answers.ini: type: expected full or network, not \"partial\""},
      {"[Answers]\noverwite=no\n", "answers.ini: unknown key \"overwite\" in section [Answers]"},
      {"[Answers]\ndesktop=maybe\n", "answers.ini: desktop: expected yes or no, not \"maybe\""},
  };
  for (const auto& [text, message] : cases) {
    std::ofstream(path, std::ios::trunc) << text;
    try {
      ReadAnswersFile(path);
      // Reached only when reading did not throw, which fails the case.
      ADD_FAILURE() << text;
    } catch (const EUnattendedOption& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  // A missing file throws EFOpenError rather than an option error.
  EXPECT_THROW(ReadAnswersFile(prefix.Prefix() + "/missing.ini"), EFOpenError);
}

// Names and paths arrive as UTF-8 and are held in the set's code page;
// what the code page cannot hold, or Windows would refuse, is refused with
// the option and the reason.
TEST(UnattendedOptions, TextValuesAreConvertedOnceOrRefusedWithTheReason) {
  struct Case {
    const char* option;
    std::string given;
    std::string held;     // in the code page, when taken
    std::string refusal;  // when refused
  };
  // Accented letters are taken and held as single code-page bytes. An empty folder and a folder
  // with a backslash are taken as given. Characters outside CP1252, '?', the device names CON and
  // nul, a relative path and a trailing dot are each refused. For the folder, the first bad
  // character, ':', is the one reported.
  const Case cases[] = {
      {"--dest", "C:\\Programme\\Gr\u00f6\u00dfe \u00fc",
       "C:\\Programme\\Gr\xF6\xDF"
       "e \xFC",
       ""},
      {"--folder", "\u00c4rger Zwei", "\xC4rger Zwei", ""},
      {"--folder", "", "", ""},
      {"--folder", "Games\\Demo", "Games\\Demo", ""},
      {"--dest", "C:\\\u041d\u0430\u0431\u043e\u0440\u044b", "",
       "--dest: \"C:\\\u041d\u0430\u0431\u043e\u0440\u044b\": the character '\u041d' (U+041D) is not in code page "
       "CP1252 (--codepage chooses the set's code page)"},
      {"--dest", "C:\\a?b", "", "--dest: \"C:\\a?b\": the character '?' is not allowed in a name"},
      {"--dest", "C:\\CON\\x", "", "--dest: \"C:\\CON\\x\": \"CON\" is the name of a device in Windows"},
      {"--dest", "relative\\path", "",
       "--dest: \"relative\\path\": not an absolute path with a drive letter, such as C:\\Games"},
      {"--dest", "C:\\Demo Punkt.", "",
       "--dest: \"C:\\Demo Punkt.\": the name ends in a dot, which Windows drops from names"},
      {"--folder", "Spiele: f\u00fcr/Kinder?*", "",
       "--folder: \"Spiele: f\u00fcr/Kinder?*\": the character ':' is not allowed in a name"},
      {"--folder", "nul", "", "--folder: \"nul\": \"nul\" is the name of a device in Windows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.given);
    // Finds the table entry named by the case; ASSERT_NE stops the test if the table lacks it.
    const auto option = std::ranges::find_if(
        UnattendedOptionTable(), [&](const UnattendedOption& o) { return std::string(o.name) == c.option; });
    ASSERT_NE(option, UnattendedOptionTable().end());
    UnattendedOptions options;
    try {
      option->Set(options, c.option, c.given);
      // Reached only when Set accepted the value, so the case must expect no refusal.
      EXPECT_EQ(c.refusal, "");
      EXPECT_EQ(std::string(c.option) == "--dest" ? options.Dest : options.Folder, c.held);
      // TextIn must turn the held code-page text back into the exact UTF-8 given.
      EXPECT_EQ(option->TextIn(options), c.given);  // back as UTF-8
    } catch (const EUnattendedOption& e) {
      // When refused, the message must match in full; a case expecting acceptance fails here,
      // since its refusal is empty.
      EXPECT_EQ(e.what(), c.refusal);
    }
  }
}

// Answers files are UTF-8 text, whatever the set's code page.
TEST(AnswersFile, IsUtf8AndItsNamesAreHeldInTheCodePage) {
  TempHost prefix;
  const std::string path = prefix.Prefix() + "/answers.ini";
  UnattendedOptions options;
  // The option holds code-page bytes, while the file written below must hold the same names in
  // UTF-8.
  options.Dest =
      "C:\\Programme\\Gr\xF6\xDF"
      "e \xFC";
  options.Folder = "\xC4rger Zwei";
  WriteAnswersFile(path, options);
  EXPECT_EQ(ReadHostFile(path),
            "[Answers]\r\ndest=C:\\Programme\\Gr\u00f6\u00dfe \u00fc\r\nfolder=\u00c4rger Zwei\r\n");
  EXPECT_EQ(ReadAnswersFile(path), options);

  // As an editor saves it: with a byte-order mark, and a name the code page lacks.
  WriteHostFile(path, "\xEF\xBB\xBF[Answers]\nfolder=\u00c4rger\n");
  EXPECT_EQ(ReadAnswersFile(path).Folder, "\xC4rger");
  WriteHostFile(path, "[Answers]\nfolder=\u0416\n");
  try {
    ReadAnswersFile(path);
    ADD_FAILURE();
  } catch (const EUnattendedOption& e) {
    // Refusals from a file are prefixed with its path and the key, unlike the command-line form.
    EXPECT_EQ(std::string(e.what()), path +
                                         ": folder: \"\u0416\": the character '\u0416' (U+0416) is not in code page "
                                         "CP1252 (--codepage chooses the set's code page)");
  }
}

TEST(UnattendedOptions, ValuesParseOrNameTheOption) {
  // Values are matched regardless of case, as FULL and Yes show.
  EXPECT_EQ(ParseInstallType("--type", "FULL"), InstallType::Full);
  EXPECT_EQ(ParseFinishAction("--finish", "return"), FinishAction::Return);
  EXPECT_TRUE(ParseYesNo("--desktop", "Yes"));
  EXPECT_FALSE(ParseYesNo("--desktop", "no"));
  try {
    ParseFinishAction("--finish", "later");
    ADD_FAILURE();
  } catch (const EUnattendedOption& e) {
    // The error names the option and lists every accepted value.
    EXPECT_STREQ(e.what(), "--finish: expected launch, return or reboot, not \"later\"");
  }
}

}  // namespace
}  // namespace wux::test
