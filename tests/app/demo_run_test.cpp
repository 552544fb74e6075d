// wux-setup on the demo package, as a user or an administrator runs it: the
// unattended install (full and network), a second install over the first,
// the console driven through a pipe, and the runs that must install
// nothing: a segment missing, a damaged archive, the licence declined.

#include <gtest/gtest.h>

#include "app/demo_install.h"
#include "platform/file_system.h"
#include "platform/shell_folders.h"
#include "support/host_files.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test installs from its own copy of the demo set: the setup program
// opens the segments for exclusive use, as the original did, so two runs
// cannot read one set at the same time.
class DemoRunTest : public ::testing::Test {
protected:
  DemoRunTest() { CopyDemoSet(set.HostPath()); }

  // wux-setup on the set into this test's prefix.
  ProgramResult RunDemoSetup(const std::vector<std::string>& options, const std::string& input = "") {
    std::vector<std::string> args = {"--prefix", host.Prefix(), "--set", set.HostPath()};
    args.insert(args.end(), options.begin(), options.end());
    return RunWuxSetup(args, input);
  }
  // The Windows path of a file of the set.
  std::string SetFile(const std::string& name) const { return fs::WindowsPathOf(set.HostPath()) + "\\" + name; }

  TempHost host;
  TempFolder set{"wux-demo-set"};
};

const std::vector<std::string> kUnattendedFull = {"--unattended", "--accept-license", "--type",
                                                  "full",         "--finish",         "return"};

TEST_F(DemoRunTest, UnattendedFullInstall) {
  const ProgramResult r = RunDemoSetup(kUnattendedFull);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectDemoInstalled(host, {});
  for (const char* line : {"unattended: destination C:\\Program Files\\WUX Demo",
                           "unattended: program folder \"WUX Demo\"", "unattended: install type full",
                           "question: Add WUX Demo to Desktop? -> Yes", "question: Add WUX Demo to Start Menu? -> Yes",
                           "question: Add Read Me to Desktop? -> Yes", "unattended: exit code 0"})
    EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;
  EXPECT_EQ(Count(r.output, "question:"), 3u) << r.output;
}

// The set presets the network install: only the "WorkStation" files are copied.
TEST_F(DemoRunTest, UnattendedNetworkInstallCopiesTheWorkStationFiles) {
  const ProgramResult r = RunDemoSetup({"--unattended", "--accept-license", "--finish", "return", "--folder",
                                        "Demo Tools", "--desktop", "no", "--startmenu", "no"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "unattended: install type network")) << r.output;
  DemoChoices network;
  network.type = DemoInstallType::Network;
  network.folder = "Demo Tools";
  network.desktop = network.startMenu = false;
  ExpectDemoInstalled(host, network);
}

// Files with the overwrite flag ask before they replace a file; the others
// are replaced without a question.
TEST_F(DemoRunTest, SecondInstallAsksBeforeOverwritingTheFlaggedFiles) {
  ASSERT_EQ(RunDemoSetup(kUnattendedFull).exitCode, 0);
  const std::string I = "C:\\Program Files\\WUX Demo\\";
  const std::string flagged[] = {I + "Data\\levels.txt", "C:\\WINDOWS\\wuxwin.txt", "C:\\WINDOWS\\System\\wuxsys.txt"};
  const std::string plain[] = {I + "demo.bat", I + "Data\\words.txt", "C:\\Program Files\\wuxcommon.txt"};
  for (const auto* group : {&flagged, &plain})
    for (const std::string& file : *group) host.WriteFile(file, "changed by the user\r\n");

  std::vector<std::string> keep = kUnattendedFull;
  keep.insert(keep.end(), {"--overwrite", "no"});
  ProgramResult r = RunDemoSetup(keep);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "Overwrite?"), 3u) << r.output;
  for (const char* name : {"levels.txt", "wuxwin.txt", "wuxsys.txt"})
    EXPECT_TRUE(Has(r.output, std::string("question: File Already Exists (") + name + "). Overwrite? -> No"))
        << r.output;
  for (const std::string& file : flagged) EXPECT_EQ(host.ReadFile(file), "changed by the user\r\n") << file;
  for (const std::string& file : plain) EXPECT_NE(host.ReadFile(file), "changed by the user\r\n") << file;

  r = RunDemoSetup(kUnattendedFull);  // the questions answered Yes
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "Overwrite? -> Yes"), 3u) << r.output;
  DemoChoices again;
  again.reinstall = true;
  ExpectDemoInstalled(host, again);
}

// Names given as UTF-8 (options, log and answers files) are the set's
// cp1252 text inside: the host folders carry them as UTF-8 again, the
// Windows files (uninstall.cfg) as cp1252, and everything the host reads
// (log, answers file, menu entries) is UTF-8.
TEST_F(DemoRunTest, NamesGivenInUtf8AreInstalledInTheSetsCodePage) {
  TempFolder xdg("wux-xdg");
  const std::string log = xdg.HostPath() + "/Gr\u00f6\u00dfe.log";
  const std::string answers = xdg.HostPath() + "/\u00c4rger.ini";
  std::vector<std::string> args = {BuiltProgram("wux-setup"),
                                   "--prefix",
                                   host.Prefix(),
                                   "--set",
                                   set.HostPath(),
                                   "--dest",
                                   "C:\\Programme\\Gr\u00f6\u00dfe \u00fc",
                                   "--folder",
                                   "\u00c4rger Zwei",
                                   "--menu",
                                   "--log",
                                   log,
                                   "--save-answers",
                                   answers};
  args.insert(args.end(), kUnattendedFull.begin(), kUnattendedFull.end());
  const RunOptions options{
      .environment = {{"XDG_DATA_HOME", xdg.HostPath() + "/data"}, {"XDG_CONFIG_HOME", xdg.HostPath() + "/config"}},
      .mergeErrors = true};
  const ProgramResult r = RunProgram(args, options);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string cp1252Dest =
      "C:\\Programme\\Gr\xF6\xDF"
      "e \xFC";
  EXPECT_TRUE(fs::FileExists(cp1252Dest + "\\demo.bat"));
  EXPECT_EQ(fs::HostPath(cp1252Dest), host.Prefix() + "/drive_c/Programme/Gr\u00f6\u00dfe \u00fc");
  EXPECT_TRUE(fs::DirectoryExists(HostShellFolders().programs + "\\\xC4rger Zwei"));
  EXPECT_TRUE(Has(host.ReadFile(cp1252Dest + "\\uninstall.cfg"), "[UNINS]\r\n" + cp1252Dest + "\\*.*=\r\n"));

  const std::string logText = ReadHostFile(log);
  EXPECT_TRUE(Has(logText, "unattended: destination C:\\Programme\\Gr\u00f6\u00dfe \u00fc\n")) << logText;
  EXPECT_TRUE(Has(logText, "unattended: program folder \"\u00c4rger Zwei\"")) << logText;
  EXPECT_TRUE(Has(r.output, "unattended: destination C:\\Programme\\Gr\u00f6\u00dfe \u00fc\n")) << r.output;
  EXPECT_TRUE(Has(ReadHostFile(answers), "dest=C:\\Programme\\Gr\u00f6\u00dfe \u00fc\r\nfolder=\u00c4rger Zwei\r\n"));

  const std::string entry =
      xdg.HostPath() + "/data/applications/wine/Programs/\u00c4rger Zwei/Uninstall \u00c4rger Zwei.desktop";
  const std::string text = ReadHostFile(entry);
  EXPECT_TRUE(Has(text, "\"--uninstall\" \"C:\\\\\\\\Programme\\\\\\\\Gr\u00f6\u00dfe \u00fc\"\n")) << text;
  const ProgramResult validation = RunProgram({"desktop-file-validate", entry}, {.mergeErrors = true});
  EXPECT_EQ(validation.exitCode, 0) << validation.output;
  EXPECT_EQ(validation.output, "") << text;
}

// A name the code page cannot hold is a usage error before anything is made.
TEST_F(DemoRunTest, NamesTheCodePageCannotHoldAreRefusedBeforeAnythingIsMade) {
  std::vector<std::string> args = {"--folder", "\u041d\u0430\u0431\u043e\u0440\u044b"};
  args.insert(args.end(), kUnattendedFull.begin(), kUnattendedFull.end());
  const ProgramResult r = RunDemoSetup(args);
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(
      r.output,
      "wux-setup: --folder: \"\u041d\u0430\u0431\u043e\u0440\u044b\": the character '\u041d' (U+041D) is not in code "
      "page CP1252 (--codepage chooses the set's code page)\n");
  ExpectNothingInstalled();
  // The same name in a set whose code page has it.
  args.insert(args.end(), {"--codepage", "1251"});
  EXPECT_EQ(RunDemoSetup(args).exitCode, 0);
}

TEST_F(DemoRunTest, ConsoleRunThroughAPipe) {
  const ProgramResult r = RunDemoSetup({"--ui", "console"},
                                       "n\n"    // warning page: Next
                                       "a\n"    // licence: Accept
                                       "n\n"    // destination: Next
                                       "n\n"    // program folder: Next
                                       "1\n"    // install type: full
                                       "n\n"    //   Next
                                       "2\n"    // ready: return to Windows
                                       "i\n"    //   Install
                                       "y\n"    // Add WUX Demo to Desktop?
                                       "y\n"    // Add WUX Demo to Start Menu?
                                       "y\n");  // Add Read Me to Desktop?
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectDemoInstalled(host, {});
  for (const char* part : {"WUX Demo Package", "A small package that uses every feature of install.cfg",
                           "WUX DEMO PACKAGE - LICENCE AGREEMENT", "C:\\Program Files\\WUX Demo",
                           "Add WUX Demo to Desktop?", "Add WUX Demo to Start Menu?", "Add Read Me to Desktop?"})
    EXPECT_TRUE(Has(r.output, part)) << part << "\n" << r.output;
}

TEST_F(DemoRunTest, LicenceDeclinedOnTheConsoleInstallsNothing) {
  const ProgramResult r = RunDemoSetup({"--ui", "console"}, "n\nd\n");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(Has(r.output, "WUX DEMO PACKAGE - LICENCE AGREEMENT")) << r.output;
  ExpectNothingInstalled();
}

TEST_F(DemoRunTest, LicenceNotAcceptedUnattendedInstallsNothing) {
  const ProgramResult r = RunDemoSetup({"--unattended", "--type", "full"});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_TRUE(
      Has(r.output, "this set has a licence (license.txt); accept it with --accept-license. Nothing was installed."))
      << r.output;
  ExpectNothingInstalled();
}

TEST_F(DemoRunTest, MissingSegmentInstallsNothing) {
  ASSERT_TRUE(fs::DeleteFile(SetFile("wuxsetup.002")));
  const ProgramResult r = RunDemoSetup(kUnattendedFull);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(Has(r.output, "Please Insert Disk #2 into Floppy Drive.")) << r.output;
  EXPECT_TRUE(Has(r.output, "Error Expanding Files!!")) << r.output;
  ExpectNothingInstalled();
}

TEST_F(DemoRunTest, MissingSegmentOnTheConsoleAsksForTheDisk) {
  ASSERT_TRUE(fs::DeleteFile(SetFile("wuxsetup.003")));
  // OK to the disk prompt twice, then Cancel to the retry question.
  const ProgramResult r = RunDemoSetup({"--ui", "console"}, "\n\nc\n");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(Count(r.output, "Please Insert Disk #3 into Floppy Drive."), 2u) << r.output;
  EXPECT_TRUE(Has(r.output, "Unable to locate \"wuxsetup.003\" on this segment!")) << r.output;
  EXPECT_TRUE(Has(r.output, "Error Expanding Files!!")) << r.output;
  ExpectNothingInstalled();
}

// The stored (uncompressed) media files carry no checksum test; the damage
// goes into the compressed picture of the first archive.
TEST_F(DemoRunTest, DamagedArchiveInstallsNothing) {
  const std::string segment = SetFile("wuxsetup.001");
  std::string bytes = host.ReadFile(segment);
  const size_t name = bytes.find("demo.bmp");
  ASSERT_NE(name, std::string::npos);
  bytes.replace(name + 400, 32, std::string(32, '\x55'));
  host.WriteFile(segment, bytes);
  const ProgramResult r = RunDemoSetup(kUnattendedFull);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(Has(r.output, "message: Error Expanding Files!!")) << r.output;
  EXPECT_FALSE(Has(r.output, "licence accepted")) << "the wizard never opens\n" << r.output;
  ExpectNothingInstalled();
}

}  // namespace
}  // namespace wux::test
