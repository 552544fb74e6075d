// Round trips through the wux binary: pack, then list, test and extract.

#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "archive/archive_fixtures.h"
#include "platform/temp_folder.h"
#include "support/host_files.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

namespace stdfs = std::filesystem;

// The first bytes of a Windows program: the DOS header pointing at a PE
// header with the given machine and optional-header magic.
std::string WindowsProgram(uint16_t machine, uint16_t magic) {
  // A 512-byte zeroed buffer holds both headers, so every field not set below stays zero and the
  // result is exactly the header bytes the pack check reads.
  std::string bytes(0x200, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  // The DOS header's pointer to the PE header at 0x3C gets the offset 0x80; only its low byte is
  // written, the other three stay zero.
  bytes[0x3C] = static_cast<char>(0x80);
  bytes.replace(0x80, 4, std::string("PE\0\0", 4));
  // Machine is the first field after the 4-byte "PE\0\0" signature and is stored little-endian,
  // low byte first.
  bytes[0x84] = static_cast<char>(machine & 0xFF);
  bytes[0x85] = static_cast<char>(machine >> 8);
  // The optional header starts right after the 20-byte file header (0x84 + 20 = 0x98), and its
  // magic is its first field, again little-endian.
  bytes[0x98] = static_cast<char>(magic & 0xFF);
  bytes[0x99] = static_cast<char>(magic >> 8);
  return bytes;
}
const std::string kSetupProgram = WindowsProgram(0x014C, 0x010B);  // PE32, i386

// Each test gets a fresh fixture, so dir is a new temporary folder per test; Path maps relative
// names into it, and Run starts the built wux with a prefix inside it.
class WuxCli : public ::testing::Test {
protected:
  TempFolder dir{"wux-cli"};
  std::string Path(const std::string& rel) const { return dir.HostPath() + "/" + rel; }

  // fileSizeLimit > 0: no file may grow past it (RLIMIT_FSIZE through
  // prlimit, SIGXFSZ ignored): a write then fails as on a full disk.
  ProgramResult Run(std::vector<std::string> args, int64_t fileSizeLimit = 0) {
    // The program and the global --prefix option go in front, so callers pass only the command and
    // its arguments.
    args.insert(args.begin(), {BuiltProgram("wux"), "--prefix", Path("prefix")});
    return RunProgram(std::move(args), {.fileSizeLimit = fileSizeLimit});
  }

  // Two source folders: text, noise, an empty file, a sub-folder, install.cfg.
  void MakeSources() {
    // Two source folders are built here: app and extra for packing, and setup for the default
    // setup program.
    WriteHostFile(Path("setup/install.exe"), kSetupProgram);
    WriteHostFile(Path("app/readme.txt"), TextData(40000));
    WriteHostFile(Path("app/bin/tool.bin"), NoiseData(30000));
    // A zero-length file checks that empty entries are packed and extracted too.
    WriteHostFile(Path("app/empty.dat"), "");
    // The install.cfg inside app is not kept as an archive entry: the round-trip test finds it
    // beside the segments, three entries listed for app, and no install.cfg after extraction.
    WriteHostFile(Path("app/install.cfg"), "[Setup - Main]\r\nInstall Dir=C:\\DEMO\r\n");
    WriteHostFile(Path("extra/license.txt"), TextData(5000));
  }
};

TEST_F(WuxCli, PackTakesOnlyA32BitWindowsSetupProgram) {
  MakeSources();
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;  // nullptr: packed as install.exe
  };
  // Only the PE32 i386 program is accepted; each other case names the reason printed in the
  // refusal.
  const Case cases[] = {
      {"pe32.exe", kSetupProgram, nullptr},
      {"pe32plus.exe", WindowsProgram(0x8664, 0x020B), "a 64-bit Windows program"},
      {"arm.exe", WindowsProgram(0x01C4, 0x010B), "not a 32-bit x86 Windows program"},
      {"wux-setup",
       "\x7f"
       "ELF\x02\x01\x01" +
           std::string(100, '\0'),
       "not a Windows program"},
      {"dos.exe", "MZ" + std::string(100, '\0'), "not a Windows program (an MZ file without a PE header)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own program file and its own set folder, so a refused case cannot see a
    // set left by an earlier case.
    WriteHostFile(Path(std::string("programs/") + c.name), c.bytes);
    const std::string set = Path(std::string("set-") + c.name);
    const ProgramResult r =
        Run({"-q", "pack", "-o", set, "--setup", Path(std::string("programs/") + c.name), Path("app")});
    if (!c.refusal) {
      EXPECT_EQ(r.exitCode, 0) << r.errors;
      EXPECT_EQ(ReadHostFile(set + "/install.exe"), c.bytes);
      continue;
    }
    // A refused setup program exits with 1. Conflicting options, as at the end of this test, exit
    // with 2 as a usage error.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find(c.refusal), std::string::npos) << r.errors;
    // Every refusal also says what kind of program is wanted, besides the reason.
    EXPECT_NE(r.errors.find("32-bit Windows install.exe"), std::string::npos) << r.errors;
    EXPECT_FALSE(stdfs::exists(set)) << "nothing is written when the setup program is refused";
  }
  // With --no-setup, the set holds the segments but no install.exe.
  const ProgramResult none = Run({"-q", "pack", "-o", Path("set-none"), "--no-setup", Path("app")});
  EXPECT_EQ(none.exitCode, 0) << none.errors;
  EXPECT_TRUE(stdfs::exists(Path("set-none/wuxsetup.001")));
  EXPECT_FALSE(stdfs::exists(Path("set-none/install.exe")));
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--no-setup", "--setup", Path("setup/install.exe"), Path("app")}).exitCode,
            2);
}

// A wux installed elsewhere (root/bin/wux) takes root/share/wux/install.exe
// when --setup is not given, refuses one that is not a 32-bit Windows
// program, and without one names every place it looked and the ways out;
// the build's own program is not among them.
TEST_F(WuxCli, PackFindsTheSetupProgramBesideAnInstalledWux) {
  MakeSources();
  const std::string root = Path("root");
  stdfs::create_directories(root + "/bin");
  std::error_code linkError;
  // wux is hard-linked under root/bin so it runs from an install-like layout; when the link cannot
  // be made, a copy is used instead.
  stdfs::create_hard_link(BuiltProgram("wux"), root + "/bin/wux", linkError);
  if (linkError) stdfs::copy_file(BuiltProgram("wux"), root + "/bin/wux");
  // The place is beside the program: root/bin/wux looks in root/share/wux.
  const std::string shared = root + "/share/wux/install.exe";
  struct Case {
    const char* name;
    std::optional<std::string> installed;  // share/wux/install.exe; none: no file
    int exitCode;
    std::vector<std::string> said;  // in the error message
  };
  const Case cases[] = {
      {"a PE32 program", kSetupProgram, 0, {}},
      {"none",
       std::nullopt,
       1,
       {"looked at:", root + "/bin/install.exe: no such file", shared + ": no such file", "--setup FILE",
        "--no-setup"}},
      {"a Linux program",
       "\x7f"
       "ELF" +
           std::string(60, '\0'),
       1,
       {shared + ": not a Windows program"}},
      {"a 64-bit program", WindowsProgram(0x8664, 0x020B), 1, {shared + ": a 64-bit Windows program"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is removed before each case and written only when the case has one, so "none"
    // really finds nothing after "a PE32 program" wrote it.
    stdfs::remove(shared);
    if (c.installed) WriteHostFile(shared, *c.installed);
    const std::string set = Path("set-installed");
    // Clearing the set folder first makes the "nothing is written" check at the end belong to this
    // case alone.
    stdfs::remove_all(set);
    // The fixture's Run is bypassed on purpose, so the program started is root/bin/wux and not the
    // build's own binary.
    const ProgramResult r =
        RunProgram({root + "/bin/wux", "--prefix", Path("prefix"), "-q", "pack", "-o", set, Path("app")},
                   {.workingDirectory = Path("extra")});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
    for (const std::string& text : c.said)
      EXPECT_NE(r.errors.find(text), std::string::npos) << text << "\n" << r.errors;
    if (c.exitCode == 0) {
      EXPECT_EQ(ReadHostFile(set + "/install.exe"), *c.installed);
    } else {
      EXPECT_FALSE(stdfs::exists(set)) << "nothing is written without a setup program";
      // On failure, the message must not contain the WUX_WINDOWS_SETUP text, so an installed wux
      // points only at its own places.
      EXPECT_EQ(r.errors.find(WUX_WINDOWS_SETUP), std::string::npos) << "an installed wux names no build folder";
    }
  }
}

// Each disk holds one segment; the first also install.exe and install.cfg,
// so its segment is shorter by their sizes, unless that would leave less
// than the smallest segment (then pack says so).
TEST_F(WuxCli, PackFitsTheSetupProgramOnTheFirstDisk) {
  MakeSources();
  // 150000 bytes of noise, which does not shrink, make sure the set runs to a full second segment.
  WriteHostFile(Path("app/bin/tool.bin"), NoiseData(150000));
  // The size is read from the file itself, so the expected sums follow install.cfg's actual 37
  // bytes.
  const int64_t config = static_cast<int64_t>(ReadHostFile(Path("app/install.cfg")).size());
  struct Case {
    int64_t segmentSize;
    int64_t setupSize;
    bool fits;
  };
  // With 65536: 65536 - 30000 - 37 = 35499 bytes are left for wuxsetup.001, enough. With 40000:
  // 40000 - 30037 = 9963, below the 16384 minimum, so disk 1 keeps a full segment and a warning is
  // printed.
  for (const Case c : {Case{65536, 30000, true}, Case{40000, 30000, false}}) {
    SCOPED_TRACE(c.segmentSize);
    std::string program = kSetupProgram;
    // Padding after the kept header makes the program exactly setupSize bytes and still a PE32
    // i386 program.
    program.resize(static_cast<size_t>(c.setupSize), '\x90');
    WriteHostFile(Path("big/install.exe"), program);
    const std::string set = Path("set-" + std::to_string(c.segmentSize));
    const ProgramResult r = Run({"pack", "-o", set, "--segment-size", std::to_string(c.segmentSize), "--setup",
                                 Path("big/install.exe"), Path("app")});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto first = static_cast<int64_t>(stdfs::file_size(set + "/wuxsetup.001"));
    // Only the first segment shrinks; the second is always exactly the segment size.
    EXPECT_EQ(static_cast<int64_t>(stdfs::file_size(set + "/wuxsetup.002")), c.segmentSize);
    if (c.fits) {
      EXPECT_EQ(c.setupSize + config + first, c.segmentSize);
      EXPECT_NE(r.errors.find("disk 1 holds install.exe and install.cfg beside wuxsetup.001: " +
                              std::to_string(c.segmentSize) + " of " + std::to_string(c.segmentSize) + " bytes"),
                std::string::npos)
          << r.errors;
    } else {
      EXPECT_EQ(first, c.segmentSize);
      EXPECT_NE(r.errors.find("warning: install.exe and install.cfg take " + std::to_string(c.setupSize + config) +
                              " bytes, which leaves less than 16384 bytes of a 40000-byte disk for wuxsetup.001"),
                std::string::npos)
          << r.errors;
    }
    // Both layouts must still test clean.
    const ProgramResult tested = Run({"test", set});
    EXPECT_EQ(tested.exitCode, 0) << tested.output << tested.errors;
  }
}

TEST_F(WuxCli, PackListTestExtractRoundTripWithEveryMethod) {
  MakeSources();
  for (const std::string method : {"lh5", "lh1", "rle", "none"}) {
    SCOPED_TRACE(method);
    const std::string set = Path("set-" + method);
    // 16384 is the smallest segment size named in the pack warning; it splits the sources into
    // several segments.
    ProgramResult r = Run({"-q", "pack", "-o", set, "--method", method, "--segment-size", "16384", "--setup",
                           Path("setup/install.exe"), Path("app"), Path("extra")});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(stdfs::exists(set + "/wuxsetup.001"));
    EXPECT_EQ(ReadHostFile(set + "/install.cfg"), ReadHostFile(Path("app/install.cfg")));
    EXPECT_EQ(ReadHostFile(set + "/install.exe"), kSetupProgram);

    r = Run({"list", set, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto j = nlohmann::json::parse(r.output);
    // One archive for each source folder, app and extra, in the order given.
    ASSERT_EQ(j["archives"].size(), 2u);
    EXPECT_EQ(j["archives"][0]["template"], "app\\*.*");
    // The files of a folder come before those of its sub-folders, and names inside the archive use
    // backslashes.
    EXPECT_EQ(j["archives"][0]["files"], nlohmann::json({"empty.dat", "readme.txt", "bin\\tool.bin"}));
    const auto& entries = j["archives"][0]["entries"];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["name"], "empty.dat");
    EXPECT_EQ(entries[1]["size"], 40000);
    // Whatever the method, an entry that would not shrink is stored with method NON.
    EXPECT_EQ(entries[2]["method"], "NON");  // noise does not shrink
    const std::map<std::string, std::string> ids = {{"lh5", "LH5"}, {"lh1", "LZH"}, {"rle", "RLE"}, {"none", "NON"}};
    EXPECT_EQ(entries[1]["method"], ids.at(method));
    EXPECT_EQ(entries[1]["date"].get<std::string>().size(), 19u);
    EXPECT_EQ(entries[1]["locked"], false);

    r = Run({"test", set});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
    // Four entries: three from app and license.txt from extra.
    EXPECT_NE(r.output.find("4 entries tested, 0 failures, 0 warnings"), std::string::npos);

    const std::string out = Path("out-" + method);
    r = Run({"-q", "extract", set, "-d", out});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(ReadHostFile(out + "/readme.txt"), ReadHostFile(Path("app/readme.txt")));
    EXPECT_EQ(ReadHostFile(out + "/bin/tool.bin"), ReadHostFile(Path("app/bin/tool.bin")));
    EXPECT_TRUE(stdfs::exists(out + "/empty.dat"));
    EXPECT_EQ(ReadHostFile(out + "/license.txt"), ReadHostFile(Path("extra/license.txt")));
    EXPECT_FALSE(stdfs::exists(out + "/install.cfg"));
  }
  // Extraction can also start from the first segment file instead of the folder; --flat drops
  // bin/, so tool.bin lands at the top.
  ProgramResult r = Run({"-q", "extract", Path("set-lh5/wuxsetup.001"), "-d", Path("flat"), "--flat"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(ReadHostFile(Path("flat/tool.bin")), ReadHostFile(Path("app/bin/tool.bin")));
}

TEST_F(WuxCli, APackedFolderNeverTakesInTheSetMadeInIt) {
  MakeSources();
  // Made inside the folder it packs, the set is left out of it, also when it
  // is made there again over the last one.
  for (int run = 0; run < 2; ++run) {
    // The second run writes over the set made by the first; it must still leave out the segments
    // lying in the packed folder.
    const ProgramResult r = Run({"-q", "pack", "-o", Path("extra/Set"), "--no-setup", Path("extra")});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
  }
  const ProgramResult list = Run({"list", Path("extra/Set")});
  EXPECT_NE(list.output.find("license.txt"), std::string::npos) << list.output;
  EXPECT_EQ(list.output.find("wuxsetup"), std::string::npos) << list.output;
  // Into the folder itself it is refused before anything is written.
  const ProgramResult same = Run({"-q", "pack", "-o", Path("app"), "--no-setup", Path("app")});
  EXPECT_EQ(same.exitCode, 1);
  EXPECT_NE(same.errors.find("cannot be written into a folder it packs"), std::string::npos) << same.errors;
  EXPECT_FALSE(stdfs::exists(Path("app/wuxsetup.001")));
}

TEST_F(WuxCli, KeyedSetsNeedTheKey) {
  MakeSources();
  // The key protects every entry; extracting without it exits with 1 and leaves no file.
  ASSERT_EQ(Run({"-q", "pack", "-o", Path("set"), "--no-setup", "--key", "4711", Path("extra")}).exitCode, 0);
  ProgramResult r = Run({"-q", "extract", Path("set"), "-d", Path("out")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("license.txt: File locked -- valid key required"), std::string::npos) << r.errors;
  EXPECT_FALSE(stdfs::exists(Path("out/license.txt")));
  // The key file has a trailing newline, and it is still accepted.
  WriteHostFile(Path("key"), "4711\n");
  r = Run({"-q", "extract", Path("set"), "-d", Path("out"), "--key-file", Path("key")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(ReadHostFile(Path("out/license.txt")), ReadHostFile(Path("extra/license.txt")));
}

// wux config prints the configuration and warns of a "Directories" section
// without the install folder, which the setup program then installs without
// its own files and uninstall log.
TEST_F(WuxCli, ConfigWarnsOfAMissingInstallFolder) {
  // The second case, with lower-case <installdir>, shows the entry is matched regardless of case.
  // An empty section warns like one without the entry.
  const struct {
    const char* directories;
    bool warned;
  } cases[] = {{"D0=<INSTALLDIR>~\r\n", false},
               {"D0=<installdir>~\r\nD1=<WINDOWS>~\r\n", false},
               {"D0=<WINDOWS>~\r\nD1=<WINDOWS_SYSTEM>~\r\n", true},
               {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directories);
    WriteHostFile(Path("install.cfg"),
                  std::string("[Setup - Main]\r\nInstall Dir=Fonts\r\n[Directories]\r\n") + c.directories);
    const ProgramResult r = Run({"config", Path("install.cfg")});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // The configuration is printed as JSON on stdout whether or not a warning goes to stderr.
    EXPECT_EQ(nlohmann::json::parse(r.output)["InstallDir"], "Fonts");
    // stderr must be exactly the one warning line or nothing.
    EXPECT_EQ(r.errors, c.warned
                            ? "wux: warning: " + Path("install.cfg") +
                                  ": section \"Directories\" has no \"<INSTALLDIR>\" entry; the setup program leaves "
                                  "out install.exe, install.cfg and the uninstall log\n"
                            : "");
  }
}

// A file whose name the code page cannot hold would be stored as "??.txt",
// a name that reaches no file again: the pack is refused, naming it.
TEST_F(WuxCli, PackRefusesNamesTheCodePageCannotHold) {
  WriteHostFile(Path("odd/plain.txt"), "x");
  // Two characters outside CP1252; in the message each one shows as '?'.
  WriteHostFile(Path("odd/sub/\u65e5\u8a18.txt"), "x");
  const ProgramResult r = Run({"-q", "pack", "-o", Path("set"), "--no-setup", Path("odd")});
  EXPECT_EQ(r.exitCode, 1);
  // The refusal uses the archive form of the name, with a backslash, so the user sees the name
  // that would have been stored.
  EXPECT_NE(r.errors.find("sub\\??.txt: the name has characters that code page CP1252 cannot hold"), std::string::npos)
      << r.errors;
  EXPECT_FALSE(stdfs::exists(Path("set/wuxsetup.001")));
}

// A file that is neither an archive nor a segment: the container's own
// message, and what was expected.
TEST_F(WuxCli, AFileOfAnotherKindIsNamedAsSuch) {
  WriteHostFile(Path("notes.txt"), "just some text\n");
  // All three commands give the same message for a file that is not a set or an archive.
  for (const char* command : {"test", "list", "extract"}) {
    SCOPED_TRACE(command);
    const ProgramResult r = Run({command, Path("notes.txt")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find(Path("notes.txt") + ": Can't recognize compressed file header (neither a KPAK archive nor "
                                                "a segment of a set)"),
              std::string::npos)
        << r.errors;
  }
}

TEST_F(WuxCli, SingleArchivesAreListedTestedAndNeverExtractedOutsideTheFolder) {
  // The stored checksum does not match the data, so test must report a bad checksum for this
  // entry.
  RawEntry bad{"BAD.BIN", "xyz"};
  bad.method = 1;
  bad.checksum = 7;
  WriteHostFile(Path("a.kp"), RawArchive({{"OK.TXT", "fine"}, bad, {"LATE", ""}}));
  ProgramResult r = Run({"list", Path("a.kp"), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto j = nlohmann::json::parse(r.output);
  // A single archive is listed with its entries at the top level, without the "archives" array of
  // a set.
  EXPECT_FALSE(j.contains("archives"));
  EXPECT_EQ(j["entries"].size(), 3u);
  EXPECT_EQ(j["entries"][1]["checksum"], 7);

  r = Run({"test", Path("a.kp")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("BAD.BIN: Bad checksum during expansion -- data may be invalid"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("warning: " + Path("a.kp") + ": LATE: lies past"), std::string::npos) << r.output;

  // The names try a parent folder, a path climbing out through a sub-folder, a drive, a rooted
  // path, a device name, a terminal escape and a bell. Only good\ok.txt is harmless.
  WriteHostFile(Path("evil.kp"), RawArchive({{"..\\up.txt", "1"},
                                             {"sub\\..\\..\\up2.txt", "2"},
                                             {"C:\\drive.txt", "3"},
                                             {"\\rooted.txt", "4"},
                                             {"dir\\CON.txt", "5"},
                                             {"good\\ok.txt", "6"},
                                             {"a\x1b[2Jb.txt", "7"},
                                             {"bell\x07\\ring.txt", "8"}}));
  r = Run({"-q", "extract", Path("evil.kp"), "-d", Path("jail/out")});
  EXPECT_EQ(r.exitCode, 1);
  for (const char* name : {"..\\up.txt", "C:\\drive.txt", "\\rooted.txt", "dir\\CON.txt"})
    EXPECT_NE(r.errors.find(std::string(name) + ": refused"), std::string::npos) << name << "\n" << r.errors;
  // Control characters are printed as octal escapes, so the message does not carry the raw
  // character to the terminal.
  for (const char* line : {"a\\033[2Jb.txt: refused: a control character (code 27)",
                           "bell\\007\\ring.txt: refused: a control character (code 7)"})
    EXPECT_NE(r.errors.find(line), std::string::npos) << line << "\n" << r.errors;
  EXPECT_EQ(ReadHostFile(Path("jail/out/good/ok.txt")), "6");
  std::vector<std::string> found;
  // The walk covers jail, the parent of the output folder, so a file that escaped one level up
  // would be found too.
  for (const auto& e : stdfs::recursive_directory_iterator(Path("jail")))
    if (e.is_regular_file()) found.push_back(e.path().filename().string());
  EXPECT_EQ(found, std::vector<std::string>{"ok.txt"});
}

// Entries that pass their checksum although their decoder ends short of
// their data, or needs bytes past it: failures for test, warnings that name
// the entry for extract.
TEST_F(WuxCli, DecodersEndingOffTheLastByteFailTestAndWarnInExtract) {
  // One LZH5 block of 1000 symbols 'q' that take no bits; its last byte
  // holds only zero bits.
  const std::string whole("\x03\xE8\x00\x00\x07\x10\x00", 7);
  // Every entry claims 1000 expanded bytes, and its checksum is 1000 * 'q' = 113000, so all three
  // pass the checksum, as the test requires.
  const auto entry = [](const std::string& name, const std::string& data) {
    RawEntry e{name, data};
    e.method = 4;
    e.expandedSize = 1000;
    e.checksum = 1000 * 'q';
    return e;
  };
  // LONG carries 3 extra bytes after the block and SHORT lacks its last byte, which gives the "3
  // bytes" and "1 byte" in the messages.
  WriteHostFile(Path("a.kp"), RawArchive({entry("WHOLE.TXT", whole), entry("LONG.TXT", whole + "\x01\x02\x03"),
                                          entry("SHORT.TXT", whole.substr(0, 6))}));
  ProgramResult r = Run({"test", Path("a.kp")});
  EXPECT_EQ(r.exitCode, 1);
  // The whole output is compared: WHOLE prints nothing, and the two others each count as a
  // failure.
  EXPECT_EQ(r.output,
            Path("a.kp") + ": LONG.TXT: 3 bytes of compressed data left unused\n" + Path("a.kp") +
                ": SHORT.TXT: compressed data ended 1 byte early\n3 entries tested, 2 failures, 0 warnings\n");

  // extract still exits with 0, because these are warnings. All three files hold the full 1000
  // 'q's.
  r = Run({"extract", Path("a.kp"), "-d", Path("out")});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.errors.find("wux extract: warning: " + Path("a.kp") +
                          ": LONG.TXT: 3 bytes of compressed data left unused; the file may be damaged\n"),
            std::string::npos)
      << r.errors;
  EXPECT_NE(r.errors.find(": SHORT.TXT: compressed data ended 1 byte early; the file may be damaged\n"),
            std::string::npos)
      << r.errors;
  EXPECT_EQ(r.errors.find("WHOLE.TXT"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("extracted 3 files into " + Path("out") + " (2 with warnings)"), std::string::npos)
      << r.errors;
  for (const char* name : {"WHOLE.TXT", "LONG.TXT", "SHORT.TXT"})
    EXPECT_EQ(ReadHostFile(Path("out/") + name), std::string(1000, 'q')) << name;
}

// A file whose name holds a control character is one Windows cannot make:
// pack refuses it by its name (shown with the character as an escape) and
// writes nothing.
TEST_F(WuxCli, PackRefusesNamesWithControlCharacters) {
  MakeSources();
  // An escape sequence, a tab inside a sub-folder name, and DEL are each tested alone in turn.
  for (const std::string name : {"clear\x1b[2J.txt", "bin/tab\tname.bin", "del\x7f"}) {
    SCOPED_TRACE(name);
    WriteHostFile(Path("app/" + name), "x");
    const ProgramResult r = Run({"-q", "pack", "-o", Path("set"), "--no-setup", Path("app")});
    EXPECT_EQ(r.exitCode, 1);
    std::string shown;
    // The expected name escapes ESC as \033, tab as \t and DEL as \177, the same form as the
    // refusal message.
    for (const char c : name)
      shown += c == '\x1b' ? "\\033" : c == '\t' ? "\\t" : c == '\x7f' ? "\\177" : std::string(1, c);
    EXPECT_NE(r.errors.find(Path("app/" + shown) + ": a file of this name cannot be installed: a control character"),
              std::string::npos)
        << r.errors;
    EXPECT_FALSE(stdfs::exists(Path("set")));
    // The bad file is removed so the next case fails only on its own name.
    stdfs::remove(Path("app/" + name));
  }
}

TEST_F(WuxCli, FullDiskWhileExtractingNamesTheFileAndLeavesNoPart) {
  WriteHostFile(Path("app/small.txt"), "small");
  WriteHostFile(Path("app/big.txt"), TextData(400000));
  ASSERT_EQ(Run({"-q", "pack", "-o", Path("set"), "--no-setup", Path("app")}).exitCode, 0);
  // The limit of 100000 bytes lets small.txt through but stops the 400000-byte big.txt partway.
  const ProgramResult r = Run({"-q", "extract", Path("set"), "-d", Path("out")}, 100000);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("big.txt: Cannot write file"), std::string::npos) << r.errors;
  // "File too large" is the system's error text for a write past the file size limit.
  EXPECT_NE(r.errors.find("File too large"), std::string::npos) << r.errors;
  // The partly written big.txt is removed rather than left behind.
  EXPECT_FALSE(stdfs::exists(Path("out/big.txt")));
}

// The files under a folder: relative name -> bytes and modification time.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> tree;
  // A folder that was never made gives an empty map, so runs that create no output still compare
  // equal.
  if (!stdfs::exists(folder)) return tree;
  for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
    const std::string name = stdfs::relative(entry.path(), folder).string();
    // Folders map to "folder". Files map to their bytes plus their modification time, so comparing
    // two trees compares content and times.
    tree[name] = entry.is_directory() ? "folder"
                                      : ReadHostFile(entry.path().string()) + " @" +
                                            std::to_string(entry.last_write_time().time_since_epoch().count());
  }
  return tree;
}

// Several decoding threads write what one writes: the same files with the
// same bytes and times, and the same messages, whole, from a damaged set,
// with a segment missing, and on a full disk.
TEST_F(WuxCli, ExtractOnSeveralThreadsEndsAsOnOne) {
  // Numbered lines: text that shrinks, but not to nothing.
  const auto lines = [](size_t size, int seed) {
    std::string text;
    // Lines are added until the text reaches size. The seed multiplies the line numbers, so files
    // of equal size still differ.
    for (int line = 0; text.size() < size; ++line) text += "line " + std::to_string(line * seed) + " of many\r\n";
    return text;
  };
  // Every fourth file (i % 4 == 0) goes into sub/. Sizes run from 100 + 1500*0 = 100 to 100 +
  // 1500*10 = 15100 bytes.
  for (int i = 0; i < 60; ++i)
    WriteHostFile(Path("app/" + std::string(i % 4 ? "" : "sub/") + "f" + std::to_string(i) + ".txt"),
                  lines(100 + 1500 * static_cast<size_t>(i % 11), i + 1));
  // About 1.2 MB of text, so at least one entry spans segments.
  WriteHostFile(Path("app/large.txt"), lines(1200000, 7));
  for (int i = 0; i < 4; ++i) WriteHostFile(Path("app/noise" + std::to_string(i) + ".bin"), NoiseData(12000, i + 1));
  ASSERT_EQ(Run({"-q", "pack", "-o", Path("set"), "--no-setup", "--segment-size", "16384", Path("app")}).exitCode, 0);
  ASSERT_TRUE(stdfs::exists(Path("set/wuxsetup.003")));
  stdfs::copy(Path("set"), Path("damaged"));
  // Some bytes changed in the data (after the first segment, which holds
  // the headers and listings).
  for (const std::string name : {"damaged/wuxsetup.002", "damaged/wuxsetup.003"}) {
    std::string segment = ReadHostFile(Path(name));
    // Every 997th byte, from offset 100 on, is flipped in segments 2 and 3 only.
    for (size_t at = 100; at < segment.size(); at += 997) segment[at] ^= 0x5A;
    WriteHostFile(Path(name), segment);
  }
  stdfs::copy(Path("set"), Path("missing"));
  stdfs::remove(Path("missing/wuxsetup.003"));
  const struct {
    const char* name;
    const char* set;
    int64_t fileSizeLimit;
  } cases[] = {{"whole", "set", 0}, {"damaged", "damaged", 0}, {"missing", "missing", 0}, {"full", "set", 300000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto extract = [&](const std::string& jobs) {
      const std::string out = std::string("out-") + c.name + "-" + jobs;
      ProgramResult r = Run({"extract", Path(c.set), "-d", Path(out), "--no-prompt", "-j", jobs}, c.fileSizeLimit);
      // The output folder's name differs with the job count, so it is replaced by OUT before the
      // messages are compared.
      for (size_t at; (at = r.errors.find(out)) != std::string::npos;) r.errors.replace(at, out.size(), "OUT");
      return std::make_tuple(r.exitCode, r.output, r.errors, Tree(Path(out)));
    };
    const auto one = extract("1");
    // Exit code, stdout, stderr and the written tree must all equal the single-thread result.
    EXPECT_EQ(extract("4"), one);
    EXPECT_EQ(extract("2"), one);
    // Only the whole set extracts cleanly; the damaged, missing and full cases all exit with 1.
    EXPECT_EQ(std::get<0>(one), std::string(c.name) == "whole" ? 0 : 1) << std::get<2>(one);
  }
}

TEST_F(WuxCli, MissingSegmentsAndUsageErrorsGiveTheirExitCodes) {
  MakeSources();
  ASSERT_EQ(Run({"-q", "pack", "-o", Path("set"), "--no-setup", "--segment-size", "16384", Path("app")}).exitCode, 0);
  stdfs::remove(Path("set/wuxsetup.002"));
  // --no-prompt makes the missing segment an error instead of a request for the next disk.
  ProgramResult r = Run({"-q", "extract", Path("set"), "-d", Path("out"), "--no-prompt"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("wuxsetup.002: Unable to locate \"wuxsetup.002\" on this segment!"), std::string::npos)
      << r.errors;
  r = Run({"-q", "test", Path("set")});  // no terminal: fails the same way
  EXPECT_EQ(r.exitCode, 1);

  // Usage errors exit with 2: an unknown method, a segment size below the minimum, a zero key, and
  // extract without a set.
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--method", "zip", Path("app")}).exitCode, 2);
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--segment-size", "100", Path("app")}).exitCode, 2);
  EXPECT_EQ(Run({"pack", "-o", Path("x"), "--key", "0", Path("app")}).exitCode, 2);
  EXPECT_EQ(Run({"extract"}).exitCode, 2);
  r = Run({"list", Path("nothing-here")});
  // A path that does not exist is a runtime error, exit 1, not a usage error.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("nothing-here: no such file or folder"), std::string::npos);
}

}  // namespace
}  // namespace wux::test
