// Round trips through the wux binary: pack, then list, test and extract.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "archive_fixtures.h"
#include "platform/temp_folder.h"

// The spawned binary gets this test process's environment unchanged, so variables set by the test
// runner reach it.
extern char** environ;

namespace wux::test {
namespace {

namespace stdfs = std::filesystem;

// A spawn that fails, or a child that ends by a signal instead of exiting, leaves code at -1.
struct Result {
  int code = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, because the stream fails at once.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creating the parent folders first lets one call place a file deep in a new tree; binary mode
// keeps "\r\n" exactly as given.
void Spit(const std::string& path, const std::string& bytes) {
  stdfs::create_directories(stdfs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The first bytes of a Windows program: the DOS header pointing at a PE
// header with the given machine and optional-header magic.
std::string WindowsProgram(uint16_t machine, uint16_t magic) {
  // The layout follows the PE format: the little-endian offset at 0x3C points to the signature at
  // 0x80, the machine field follows it at 0x84, and the optional header starts 24 bytes after the
  // signature (0x98), beginning with its magic; for example, machine 0x014C is stored as 0x4C then
  // 0x01.
  std::string bytes(0x200, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  bytes[0x3C] = static_cast<char>(0x80);
  bytes.replace(0x80, 4, std::string("PE\0\0", 4));
  bytes[0x84] = static_cast<char>(machine & 0xFF);
  bytes[0x85] = static_cast<char>(machine >> 8);
  bytes[0x98] = static_cast<char>(magic & 0xFF);
  bytes[0x99] = static_cast<char>(magic >> 8);
  return bytes;
}
const std::string kSetupProgram = WindowsProgram(0x014C, 0x010B);  // PE32, i386

// Each test gets its own temporary folder; every path, the install prefix and the captured output
// files live inside it.
class WuxCli : public ::testing::Test {
protected:
  TempFolder dir{"wux-cli"};
  std::string Path(const std::string& rel) const { return dir.HostPath() + "/" + rel; }

  // fileSizeLimit > 0: no file may grow past it (RLIMIT_FSIZE through
  // prlimit, SIGXFSZ ignored): a write then fails as on a full disk.
  Result Run(std::vector<std::string> args, int64_t fileSizeLimit = 0) {
    // The build folder comes from the environment CTest sets, or from the
    // build itself when the test runs on its own.
    const char* bin = std::getenv("WUX_BINARY_DIR");
    const std::string exe = std::string(bin ? bin : WUX_BUILD_DIR) + "/src/app/wux";
    // The program path and a --prefix inside the temporary folder go before the caller's
    // arguments, so the prefix the run uses always stays in the test folder.
    args.insert(args.begin(), {exe, "--prefix", Path("prefix")});
    // With a limit, prlimit becomes args[0], and it runs wux under the file-size limit.
    if (fileSizeLimit > 0) args.insert(args.begin(), {"/usr/bin/prlimit", "--fsize=" + std::to_string(fileSizeLimit), "--"});
    // The argv pointers point into the strings of args, which must not change until posix_spawn
    // returns; the nullptr ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a run never waits on a terminal; stdout and stderr go to
    // files that are truncated on each run.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result r;
    // An ignored signal stays ignored across exec, so the child gets a failing write instead of
    // being killed by SIGXFSZ; the earlier handler is put back right after the spawn, so the test
    // process itself is not changed.
    const auto savedXfsz = signal(SIGXFSZ, fileSizeLimit > 0 ? SIG_IGN : SIG_DFL);
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    signal(SIGXFSZ, savedXfsz);
    if (spawned == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // Only a normal exit gives an exit code; a child killed by a signal reports -1.
      r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Slurp(Path("stdout"));
    r.err = Slurp(Path("stderr"));
    return r;
  }

  // Two source folders: text, noise, an empty file, a sub-folder, install.cfg.
  void MakeSources() {
    // install.cfg sits in a source folder but is not an archive entry: pack copies it beside the
    // set, and extract does not write it.
    Spit(Path("setup/install.exe"), kSetupProgram);
    Spit(Path("app/readme.txt"), test::TextData(40000));
    Spit(Path("app/bin/tool.bin"), test::NoiseData(30000));
    Spit(Path("app/empty.dat"), "");
    Spit(Path("app/install.cfg"), "[Setup - Main]\r\nInstall Dir=C:\\DEMO\r\n");
    Spit(Path("extra/license.txt"), test::TextData(5000));
  }
};

TEST_F(WuxCli, PackTakesOnlyA32BitWindowsSetupProgram) {
  MakeSources();
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;  // nullptr: packed as install.exe
  };
  // Each refusal string must appear in stderr. The MZ case has a zero PE offset at 0x3C, and the
  // ELF bytes have no MZ start at all.
  const Case cases[] = {
      {"pe32.exe", kSetupProgram, nullptr},
      {"pe32plus.exe", WindowsProgram(0x8664, 0x020B), "a 64-bit Windows program"},
      {"arm.exe", WindowsProgram(0x01C4, 0x010B), "not a 32-bit x86 Windows program"},
      {"wux-setup", "\x7f" "ELF\x02\x01\x01" + std::string(100, '\0'), "not a Windows program"},
      {"dos.exe", "MZ" + std::string(100, '\0'), "not a Windows program (an MZ file without a PE header)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(Path(std::string("programs/") + c.name), c.bytes);
    const std::string set = Path(std::string("set-") + c.name);
    const Result r = Run({"-q", "pack", "-o", set, "--setup", Path(std::string("programs/") + c.name), Path("app")});
    if (!c.refusal) {
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(Slurp(set + "/install.exe"), c.bytes);
      continue;
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("32-bit Windows install.exe"), std::string::npos) << r.err;
    // A refused setup program stops pack before it creates the output folder.
    EXPECT_FALSE(stdfs::exists(set)) << "nothing is written when the setup program is refused";
  }
  // --no-setup packs a set without install.exe, while giving both --no-setup and --setup is a
  // usage error with exit code 2.
  const Result none = Run({"-q", "pack", "-o", Path("set-none"), "--no-setup", Path("app")});
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_TRUE(stdfs::exists(Path("set-none/wuxsetup.001")));
  EXPECT_FALSE(stdfs::exists(Path("set-none/install.exe")));
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--no-setup", "--setup", Path("setup/install.exe"), Path("app")}).code, 2);
}

TEST_F(WuxCli, PackListTestExtractRoundTripWithEveryMethod) {
  MakeSources();
  for (const std::string method : {"lh5", "lh1", "rle", "none"}) {
    SCOPED_TRACE(method);
    const std::string set = Path("set-" + method);
    // A segment size of 16384 spreads the roughly 75000 source bytes over several segment files,
    // so list, test and extract must follow the set across them.
    Result r = Run({"-q", "pack", "-o", set, "--method", method, "--segment-size", "16384", "--setup",
                    Path("setup/install.exe"), Path("app"), Path("extra")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(stdfs::exists(set + "/wuxsetup.001"));
    EXPECT_EQ(Slurp(set + "/install.cfg"), Slurp(Path("app/install.cfg")));
    EXPECT_EQ(Slurp(set + "/install.exe"), kSetupProgram);

    r = Run({"list", set, "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // Each source folder becomes one archive; its template uses backslashes and the folder name,
    // for example "app\\*.*".
    ASSERT_EQ(j["archives"].size(), 2u);
    EXPECT_EQ(j["archives"][0]["template"], "app\\*.*");
    EXPECT_EQ(j["archives"][0]["files"], nlohmann::json({"empty.dat", "readme.txt", "bin\\tool.bin"}));
    const auto& entries = j["archives"][0]["entries"];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["name"], "empty.dat");
    EXPECT_EQ(entries[1]["size"], 40000);
    // The incompressible noise file is stored as NON whatever method was asked for, while the text
    // file records the requested method.
    EXPECT_EQ(entries[2]["method"], "NON");  // noise does not shrink
    const std::map<std::string, std::string> ids = {{"lh5", "LH5"}, {"lh1", "LZH"}, {"rle", "RLE"}, {"none", "NON"}};
    EXPECT_EQ(entries[1]["method"], ids.at(method));
    EXPECT_EQ(entries[1]["date"].get<std::string>().size(), 19u);
    EXPECT_EQ(entries[1]["locked"], false);

    r = Run({"test", set});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // There are four entries: the three in app plus license.txt; install.cfg is not counted.
    EXPECT_NE(r.out.find("4 entries tested, 0 failures, 0 warnings"), std::string::npos);

    const std::string out = Path("out-" + method);
    r = Run({"-q", "extract", set, "-d", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Slurp(out + "/readme.txt"), Slurp(Path("app/readme.txt")));
    EXPECT_EQ(Slurp(out + "/bin/tool.bin"), Slurp(Path("app/bin/tool.bin")));
    EXPECT_TRUE(stdfs::exists(out + "/empty.dat"));
    EXPECT_EQ(Slurp(out + "/license.txt"), Slurp(Path("extra/license.txt")));
    EXPECT_FALSE(stdfs::exists(out + "/install.cfg"));
  }
  // Given just the first segment file, with --flat, extract drops sub-folders, so bin\\tool.bin
  // lands directly in the output folder.
  Result r = Run({"-q", "extract", Path("set-lh5/wuxsetup.001"), "-d", Path("flat"), "--flat"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(Path("flat/tool.bin")), Slurp(Path("app/bin/tool.bin")));
}

TEST_F(WuxCli, KeyedSetsNeedTheKey) {
  MakeSources();
  // A set packed with a key refuses to extract without it: exit code 1, the "File locked" message,
  // and no output file.
  ASSERT_EQ(Run({"-q", "pack", "-o", Path("set"), "--no-setup", "--key", "4711", Path("extra")}).code, 0);
  Result r = Run({"-q", "extract", Path("set"), "-d", Path("out")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("license.txt: File locked -- valid key required"), std::string::npos) << r.err;
  EXPECT_FALSE(stdfs::exists(Path("out/license.txt")));
  // The key file's trailing newline is accepted.
  Spit(Path("key"), "4711\n");
  r = Run({"-q", "extract", Path("set"), "-d", Path("out"), "--key-file", Path("key")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(Path("out/license.txt")), Slurp(Path("extra/license.txt")));
}

// wux config prints the configuration and warns of a "Directories" section
// without the install folder, which the setup program then installs without
// its own files and uninstall log.
TEST_F(WuxCli, ConfigWarnsOfAMissingInstallFolder) {
  const struct {
    const char* directories;
    bool warned;
  } cases[] = {{"D0=<INSTALLDIR>~\r\n", false}, {"D0=<installdir>~\r\nD1=<WINDOWS>~\r\n", false},
               {"D0=<WINDOWS>~\r\nD1=<WINDOWS_SYSTEM>~\r\n", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directories);
    Spit(Path("install.cfg"), std::string("[Setup - Main]\r\nInstall Dir=Fonts\r\n[Directories]\r\n") + c.directories);
    const Result r = Run({"config", Path("install.cfg")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["InstallDir"], "Fonts");
    // stderr must match exactly: the single warning line, or nothing at all.
    EXPECT_EQ(r.err, c.warned ? "wux: warning: " + Path("install.cfg") +
                                    ": section \"Directories\" has no \"<INSTALLDIR>\" entry; the setup program leaves "
                                    "out install.exe, install.cfg and the uninstall log\n"
                              : "");
  }
}

// A file that is neither an archive nor a segment: the container's own
// message, and what was expected.
TEST_F(WuxCli, AFileOfAnotherKindIsNamedAsSuch) {
  Spit(Path("notes.txt"), "just some text\n");
  // test, list and extract each exit with code 1 and give the same message for a file that is
  // neither an archive nor a segment.
  for (const char* command : {"test", "list", "extract"}) {
    SCOPED_TRACE(command);
    const Result r = Run({command, Path("notes.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(Path("notes.txt") + ": Can't recognize compressed file header (neither a KPAK archive nor "
                                             "a segment of a set)"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(WuxCli, SingleArchivesAreListedTestedAndNeverExtractedOutsideTheFolder) {
  using test::RawEntry;
  RawEntry bad{"BAD.BIN", "xyz"};
  bad.method = 1;
  bad.checksum = 7;
  // One well-formed entry, one with method 1 and a checksum of 7 that its data does not match, and
  // an empty entry named LATE.
  Spit(Path("a.kp"), test::RawArchive({{"OK.TXT", "fine"}, bad, {"LATE", ""}}));
  Result r = Run({"list", Path("a.kp"), "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  // A single archive is listed with its entries at the top level, with no "archives" array, and
  // the bad entry still lists with its stored checksum.
  EXPECT_FALSE(j.contains("archives"));
  EXPECT_EQ(j["entries"].size(), 3u);
  EXPECT_EQ(j["entries"][1]["checksum"], 7);

  r = Run({"test", Path("a.kp")});
  // Test reports entry failures and warnings on stdout and exits with code 1 when any entry fails.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("BAD.BIN: Bad checksum during expansion -- data may be invalid"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("warning: " + Path("a.kp") + ": LATE: lies past"), std::string::npos) << r.out;

  Spit(Path("evil.kp"), test::RawArchive({{"..\\up.txt", "1"},
                                          {"sub\\..\\..\\up2.txt", "2"},
                                          {"C:\\drive.txt", "3"},
                                          {"\\rooted.txt", "4"},
                                          {"dir\\CON.txt", "5"},
                                          {"good\\ok.txt", "6"}}));
  r = Run({"-q", "extract", Path("evil.kp"), "-d", Path("jail/out")});
  EXPECT_EQ(r.code, 1);
  // The up2.txt name is not checked for a message here; the folder walk below still shows it was
  // not written anywhere.
  for (const char* name : {"..\\up.txt", "C:\\drive.txt", "\\rooted.txt", "dir\\CON.txt"})
    EXPECT_NE(r.err.find(std::string(name) + ": refused"), std::string::npos) << name << "\n" << r.err;
  EXPECT_EQ(Slurp(Path("jail/out/good/ok.txt")), "6");
  std::vector<std::string> found;
  // The walk starts at jail, the parent of the output folder, so a file that escaped one level up
  // would also be found.
  for (const auto& e : stdfs::recursive_directory_iterator(Path("jail")))
    if (e.is_regular_file()) found.push_back(e.path().filename().string());
  EXPECT_EQ(found, std::vector<std::string>{"ok.txt"});
}

TEST_F(WuxCli, FullDiskWhileExtractingNamesTheFileAndLeavesNoPart) {
  Spit(Path("app/small.txt"), "small");
  Spit(Path("app/big.txt"), test::TextData(400000));
  ASSERT_EQ(Run({"-q", "pack", "-o", Path("set"), "--no-setup", Path("app")}).code, 0);
  // The 100000-byte limit lets small.txt through but stops the 400000-byte big.txt partway
  // through.
  const Result r = Run({"-q", "extract", Path("set"), "-d", Path("out")}, 100000);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("big.txt: Cannot write file"), std::string::npos) << r.err;
  // "File too large" is the system's text for the failed write, reported after the name of the
  // file.
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  // The partly written file is removed.
  EXPECT_FALSE(stdfs::exists(Path("out/big.txt")));
}

TEST_F(WuxCli, MissingSegmentsAndUsageErrorsGiveTheirExitCodes) {
  MakeSources();
  ASSERT_EQ(Run({"-q", "pack", "-o", Path("set"), "--no-setup", "--segment-size", "16384", Path("app")}).code, 0);
  stdfs::remove(Path("set/wuxsetup.002"));
  // With one segment gone and --no-prompt, extract names the missing segment and exits with code 1
  // instead of asking for it.
  Result r = Run({"-q", "extract", Path("set"), "-d", Path("out"), "--no-prompt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("wuxsetup.002: Unable to locate \"wuxsetup.002\" on this segment!"), std::string::npos) << r.err;
  r = Run({"-q", "test", Path("set")});  // no terminal: fails the same way
  EXPECT_EQ(r.code, 1);

  // Bad options give exit code 2: an unknown method, a segment size of 100, a key of 0, and
  // extract with no archive.
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--method", "zip", Path("app")}).code, 2);
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--segment-size", "100", Path("app")}).code, 2);
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--key", "0", Path("app")}).code, 2);
  EXPECT_EQ(Run({"extract"}).code, 2);
  // A path that does not exist is a runtime failure, exit code 1, not a usage error.
  r = Run({"list", Path("nothing-here")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("nothing-here: no such file or folder"), std::string::npos);
}

}  // namespace
}  // namespace wux::test
