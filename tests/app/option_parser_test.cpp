/*
 * Tests OptionParser through a fixture that registers one option of each kind, each bound to a
 * member: a value, a repeatable value, a choice that excludes a flag, the flag, and a grouped
 * option with a two-line help text. Parse captures standard output and standard error separately.
 * A parse that lets the program go on returns -1; help and version return kExitOk; a usage error
 * returns kExitUsage with a fixed two-line message. Counts are reset on every parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/exit_code.h"
#include "app/common/option_parser.h"

namespace wux::app {
namespace {

struct Parsed {
  int code;
  std::string out, err;
};

class OptionParserTest : public ::testing::Test {
protected:
  // The registration order is the order of the help lines and of Describe's options, with --help
  // first and --version last. --ui has no placeholder, so help shows its choices as qt|console.
  OptionParserTest() : parser("tool", "tool - does things") {
    parser.Value("--set", set, "Folder of the set", "DIR");
    parser.Values("--drive", drives, "A further drive (repeatable)", "L=DIR");
    parser.Value("--ui", ui, "Front end", "").OneOf({"qt", "console"}).Excludes("--unattended");
    parser.Flag("--unattended", unattended, "No questions");
    parser.Value("--a-rather-long-option-name", text, "Line one\nline two", "NAME").Group("More");
  }
  Parsed Parse(const std::vector<std::string>& args) {
    StringOutput out, err;
    const int code = parser.Parse(args, out, err);
    return {code, out.Text(), err.Text()};
  }

  std::string set, ui, text;
  std::vector<std::string> drives;
  bool unattended = false;
  OptionParser parser;
};

// The trailing "--a-rather-long-option-name=" gives an empty value, which still counts as given. A
// flag may repeat, while a repeated value option is an error.
TEST_F(OptionParserTest, TakesValuesInBothFormsAndCountsThem) {
  const Parsed r = Parse({"--set", "C:\\Sets\\Größe", "--drive=D=/mnt/cd", "--drive", "E=/x", "--unattended",
                          "--unattended", "--a-rather-long-option-name="});
  EXPECT_EQ(r.code, -1) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(set, "C:\\Sets\\Größe");
  EXPECT_EQ(drives, (std::vector<std::string>{"D=/mnt/cd", "E=/x"}));
  EXPECT_TRUE(unattended);
  EXPECT_EQ(parser.Count("--unattended"), 2);
  EXPECT_EQ(parser.Count("--a-rather-long-option-name"), 1);  // given, though empty
  EXPECT_EQ(parser.Count("--set"), 1);
  EXPECT_EQ(parser.Count("--nothing"), 0);

  // A second parse on the same parser starts its counts from zero, so the two --unattended from
  // the first parse are gone.
  EXPECT_EQ(Parse({"--ui=console"}).code, -1);
  EXPECT_EQ(ui, "console");
  EXPECT_EQ(parser.Count("--unattended"), 0);  // counted afresh
}

TEST_F(OptionParserTest, UsageErrorsNameTheArgument) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--sett", "x"}, "unknown option --sett"},
      {{"x"}, "unexpected argument: x"},
      {{"-s"}, "unexpected argument: -s"},
      {{"--"}, "unexpected argument: --"},
      {{"--set"}, "--set: a value is missing (DIR)"},
      {{"--set", "--unattended"}, "--set: a value is missing (DIR)"},
      {{"--ui", "gtk"}, "--ui: \"gtk\" is not one of qt, console"},
      {{"--set", "a", "--set=b"}, "--set is given more than once"},
      {{"--unattended=yes"}, "--unattended takes no value"},
      {{"--unattended", "--ui", "qt"}, "--ui excludes --unattended"},
  };
  // Each error goes to standard error as "tool: <error>" plus the --help hint, and standard output
  // stays empty. "-s" is unknown because -h is the only short form, and an option right after
  // --set counts as a missing value.
  for (const auto& c : cases) {
    const Parsed r = Parse(c.args);
    EXPECT_EQ(r.code, kExitUsage) << c.error;
    EXPECT_EQ(r.err, "tool: " + c.error + "\nRun with --help for more information.\n");
    EXPECT_EQ(r.out, "");
  }
}

// -h wins even after an unknown option. Help text starts at column 30; "
// --a-rather-long-option-name NAME" is 34 characters, so its help moves to the next line, and each
// embedded newline is indented the same way.
TEST_F(OptionParserTest, HelpListsTheOptionsInColumnsAndWinsOverErrors) {
  parser.Footer("Exit codes: 0 done.");
  const Parsed r = Parse({"--bogus", "-h"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "tool - does things\n"
            "Usage: tool [OPTIONS]\n"
            "\n"
            "Options:\n"
            "  -h, --help                  Print this help message and exit\n"
            "  --set DIR                   Folder of the set\n"
            "  --drive L=DIR               A further drive (repeatable)\n"
            "  --ui qt|console             Front end\n"
            "  --unattended                No questions\n"
            "  --version                   Print the version and exit\n"
            "\n"
            "More:\n"
            "  --a-rather-long-option-name NAME\n"
            "                              Line one\n"
            "                              line two\n"
            "\n"
            "Exit codes: 0 done.\n");
}

TEST_F(OptionParserTest, VersionAndCompletionsArePrinted) {
  Parsed r = Parse({"--version"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_TRUE(r.out.starts_with("tool ")) << r.out;

  r = Parse({"--completion-script", "fish"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find("complete -c tool"), std::string::npos) << r.out;

  // Index 0 is --help, so --set is 1. Its DIR placeholder gives Folder, Values makes --drive
  // repeatable, OneOf gives Choice and a Flag takes no value.
  const CompletionCommand command = parser.Describe();
  std::vector<std::string> names;
  for (const CompletionOption& option : command.options) names.push_back(option.names.back());
  EXPECT_EQ(names, (std::vector<std::string>{"--help", "--set", "--drive", "--ui", "--unattended",
                                             "--a-rather-long-option-name", "--version"}));
  EXPECT_EQ(command.options[1].value, CompletionValue::Folder);
  EXPECT_TRUE(command.options[2].repeatable);
  EXPECT_EQ(command.options[3].value, CompletionValue::Choice);
  EXPECT_EQ(command.options[3].choices, (std::vector<std::string>{"qt", "console"}));
  EXPECT_EQ(command.options[4].value, CompletionValue::None);
}

}  // namespace
}  // namespace wux::app
