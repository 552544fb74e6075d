// Faults through the whole program, as an unattended wux-setup run meets
// them: damaged, missing or foreign segments, a full disk while expanding and
// while copying, a scratch file or install.cfg that cannot be used, an entry
// that claims 2 GB, and stored names that leave their folder. Each run must
// fail with its reason in the log (or, where the set is only odd, install
// inside its folders), install nothing half-written, and leave an
// uninstall.cfg only when the install run took place.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "forms/forms_fixture.h"
#include "platform/file_system.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

constexpr char kDest[] = "C:\\Program Files\\Demo";
constexpr char kLog[] = "C:\\setup.log";

// Random words of small letters: they compress (so every byte is under a
// checksum), but not by much.
std::string Words(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) text += random() % 6 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
  return text;
}

class FaultTest : public FormsTest {
protected:
  // README.TXT and DATA.BIN into the destination, BIG.DAT into its DATA
  // sub-folder; segments of 16384 bytes.
  std::vector<std::string> MultiSegmentSet(unsigned seed = 1) {
    auto segments = BuildSet({{"README.TXT", "Read me first.\r\n"},
                              {"DATA.BIN", Words(100000, seed)},
                              {"BIG.DAT", std::string(300000, 'b')}},
                             16384);
    InstallConfig("F0=README.TXT~<INSTALLDIR>\r\nF1=DATA.BIN~<INSTALLDIR>\r\nF2=BIG.DAT~<SUB1>\r\n");
    return segments;
  }
  // install.cfg: the destination kDest with a DATA sub-folder, these "Files" lines.
  void InstallConfig(const std::string& files) const {
    WriteConfig(
        "[Setup - Main]\r\nInstall Dir=Demo\r\nAdd to Program Files=1\r\nFolder=Demo\r\n"
        "[Directories]\r\nDir0=<INSTALLDIR>~\r\nDir1=<SUB1>~DATA\r\n[Files]\r\n" +
        files);
  }

  // wux-setup --unattended on the set; the log's text lands in `log`.
  int RunSetup(int64_t fileSizeLimit = 0) {
    const ProgramResult r = RunWuxSetup({"--prefix", host.Prefix(), "--set", host.Host(kSetDir), "--unattended",
                                         "--finish", "return", "--log", host.Host(kLog)},
                                        "", {}, fileSizeLimit);
    output = r.output;
    log = fs::FileExists(kLog) ? host.ReadFile(kLog) : "";
    return r.exitCode;
  }
  bool Logged(const std::string& part) const { return log.find(part) != std::string::npos; }

  // A failed expansion: its reason (a line of the log) and the stage's
  // message in the log, nothing installed, no uninstall log, the temporary
  // folder gone.
  void ExpectExpansionFailure(const std::string& reason) {
    EXPECT_EQ(RunSetup(), 1) << output;
    EXPECT_TRUE(Logged(reason)) << log;
    EXPECT_TRUE(Logged("message: Error Expanding Files!!")) << log;
    EXPECT_FALSE(fs::DirectoryExists(kDest)) << log;
    EXPECT_FALSE(fs::DirectoryExists("C:\\WINDOWS\\Temp\\q"));
    EXPECT_TRUE(Logged("unattended: exit code 1"));
  }

  std::string output, log;
};

TEST_F(FaultTest, DamagedMissingAndForeignSegmentsFailTheExpansion) {
  struct Case {
    const char* what;
    std::function<void(const std::vector<std::string>&)> damage;
    std::string logged;  // the reason as the log gives it
  };
  const Case cases[] = {
      // Nothing tells a short segment: the data after the cut is read as
      // the rest of the set, which then runs past its last segment.
      {"cut short in the middle of a block",
       [this](const std::vector<std::string>& s) { ASSERT_EQ(::truncate(host.Host(s[1]).c_str(), 9000), 0); },
       "error: Unable to locate \"wuxsetup.00"},
      {"replaced by the segment of another set",
       [this](const std::vector<std::string>& s) {
         const std::string mine = host.ReadFile(s[1]);
         MultiSegmentSet(2);  // the same names, other data
         const std::string foreign = host.ReadFile(s[1]);
         ASSERT_NE(foreign, mine);
         MultiSegmentSet(1);
         host.WriteFile(s[1], foreign);
       },
       "message: Bad decode table in archive! (DATA.BIN)"},
      // The reader asks for the right disk; no one is there to insert it.
      {"right name, wrong number",
       [this](const std::vector<std::string>& s) { host.WriteFile(s[1], host.ReadFile(s[2])); },
       "error: Incorrect segmented mounted!"},
      {"empty", [this](const std::vector<std::string>& s) { host.WriteFile(s[1], ""); },
       "message: (TSegCompress) Stream open failed (c:\\setup\\wuxsetup.002)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto segments = MultiSegmentSet();
    ASSERT_GE(segments.size(), 4u);
    c.damage(segments);
    ExpectExpansionFailure(c.logged);
  }
}

TEST_F(FaultTest, ScratchFileOrInstallCfgThatCannotBeUsedFailTheExpansion) {
  MultiSegmentSet();
  fs::ForceDirectories("C:\\WINDOWS\\Temp\\wuxsetup.$A$");
  ExpectExpansionFailure("message: (TSegCompress) Stream open failed (c:\\windows\\temp\\wuxsetup.$A$)");
  fs::RemoveDir("C:\\WINDOWS\\Temp\\wuxsetup.$A$");

  // A folder where install.cfg should be: it reads as no configuration, and
  // the stage cannot take its copy.
  fs::DeleteFile(std::string(kSetDir) + "\\install.cfg");
  fs::ForceDirectories(std::string(kSetDir) + "\\install.cfg");
  ExpectExpansionFailure("message: Cannot open file C:\\SETUP\\install.cfg\n");
}

TEST_F(FaultTest, FullDiskWhileExpandingNamesTheFile) {
  MultiSegmentSet();
  EXPECT_EQ(RunSetup(200000), 1) << output;
  EXPECT_TRUE(Logged("message: Cannot write file C:\\WINDOWS\\Temp\\q\\BIG.DAT: File too large")) << log;
  EXPECT_TRUE(Logged("message: Error Expanding Files!!"));
  EXPECT_FALSE(fs::DirectoryExists(kDest));
}

TEST_F(FaultTest, EntryClaimingTwoGigabytesStopsEarly) {
  BuildSet({{"README.TXT", "Read me first.\r\n"}, {"BOMB.DAT", std::string(1000, 'x')}});
  InstallConfig("F0=BOMB.DAT~<INSTALLDIR>\r\n");
  // The entry header stands right before the stored name; its expanded size
  // is the third field.
  const std::string segment = std::string(kSetDir) + "\\wuxsetup.001";
  std::string bytes = host.ReadFile(segment);
  const size_t name = bytes.rfind("BOMB.DAT");
  ASSERT_NE(name, std::string::npos);
  bytes.replace(name - 25 + 8, 4, "\xFF\xFF\xFF\x7F");
  host.WriteFile(segment, bytes);
  // Writing more than 32 MiB anywhere would fail with "File too large".
  EXPECT_EQ(RunSetup(32 << 20), 1) << output;
  EXPECT_TRUE(Logged("(BOMB.DAT)")) << log;
  EXPECT_FALSE(Logged("File too large")) << log;
  EXPECT_TRUE(Logged("message: Error Expanding Files!!"));
  EXPECT_FALSE(fs::DirectoryExists(kDest));
}

TEST_F(FaultTest, FullDiskWhileCopyingLeavesNoFileAndTheLogSaysSo) {
  MultiSegmentSet();
  // The target of BIG.DAT is the full device.
  fs::ForceDirectories(std::string(kDest) + "\\DATA");
  ASSERT_EQ(::symlink("/dev/full", host.Host(std::string(kDest) + "\\DATA\\BIG.DAT").c_str()), 0);
  EXPECT_EQ(RunSetup(), 1) << output;
  EXPECT_TRUE(Logged("message: ERROR on BIG.DAT")) << log;
  EXPECT_EQ(host.ReadFile(std::string(kDest) + "\\README.TXT"), "Read me first.\r\n");
  EXPECT_FALSE(fs::FileExists(std::string(kDest) + "\\DATA\\BIG.DAT"));
  const std::string uninstall = host.ReadFile(std::string(kDest) + "\\uninstall.cfg");
  // The uninstall log lists every entry of a sub-folder, copied or not.
  EXPECT_NE(uninstall.find("C:\\Program Files\\Demo\\*.*="), std::string::npos) << uninstall;
  EXPECT_NE(uninstall.find("C:\\Program Files\\Demo\\DATA\\BIG.DAT="), std::string::npos) << uninstall;
}

TEST_F(FaultTest, StoredNamesThatLeaveTheirFolderStayInTheTemporaryFolder) {
  BuildSet({{"..\\..\\UP.TXT", "up"}, {"C:\\DRIVE.TXT", "drive"}, {"D:REL.TXT", "rel"}});
  InstallConfig("F0=UP.TXT~<INSTALLDIR>\r\nF1=DRIVE.TXT~<INSTALLDIR>\r\nF2=REL.TXT~<INSTALLDIR>\r\n");
  EXPECT_EQ(RunSetup(), 0) << output << log;
  EXPECT_EQ(host.ReadFile(std::string(kDest) + "\\UP.TXT"), "up");
  EXPECT_EQ(host.ReadFile(std::string(kDest) + "\\DRIVE.TXT"), "drive");
  EXPECT_EQ(host.ReadFile(std::string(kDest) + "\\REL.TXT"), "rel");
  for (const char* outside : {"C:\\UP.TXT", "C:\\DRIVE.TXT", "C:\\WINDOWS\\UP.TXT", "C:\\REL.TXT"})
    EXPECT_FALSE(fs::FileExists(outside)) << outside;
}

// Names no Windows file can have (device names, names with control
// characters) fail the expansion with the name, shown in the log with its
// control characters as escapes.
TEST_F(FaultTest, NamesWindowsRefusesAreRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {"CON", "CON\""},
      {"SUB\\nul.txt", "SUB\\nul.txt\""},
      {"LPT1", "LPT1\""},
      {"..", "..\""},
      {"clear\x1b[2J.txt", "clear\\033[2J.txt\" (a control character (code 27))"},
      {"tab\there.txt", "tab\\there.txt\" (a control character (code 9))"},
  };
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    BuildSet({{"README.TXT", "r"}, {stored, "refused"}});
    InstallConfig("F0=README.TXT~<INSTALLDIR>\r\n");
    ExpectExpansionFailure("message: The install set holds a file that cannot be expanded: \"C:\\DEMO\\" + shown);
  }
}

}  // namespace
}  // namespace wux::test
