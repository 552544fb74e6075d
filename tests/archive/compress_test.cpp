/*
 * Tests TCompress, the archive reader: expanding archives made by the writer or by hand, listing
 * them, and the exception type and exact message for each kind of bad input. Fixture writes the
 * archive to C:\a.kp and expands it into C:\OUT, either whole or for a selection list that comes
 * back holding the target paths actually written. Callbacks such as OnCheckFile, OnRecognize,
 * OnExpand, OnShowProgress and OnStreamUse are set as lambdas to watch or steer the expansion. The
 * entry order rule (empty entries first) and the TotalSize stop decide which files get written.
 */
#include <gtest/gtest.h>

#include "archive/compress.h"
#include "archive_fixtures.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

using test::RawArchive;
using test::RawEntry;
using enum TCompressionMethod;

// Passes only if f throws E with exactly this message; an exception of any other type leaves the
// function and fails the test.
template <class E>
void ExpectThrowWith(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    FAIL() << "no exception, expected: " << message;
  } catch (const E& e) {
    EXPECT_EQ(e.what(), message);
  }
}

struct Fixture {
  TempHost host;
  TCompress c;
  Fixture() {
    c.SetTargetPath("C:\\OUT");
    c.MakeDirectories = true;
  }
  // "*all*" expands everything through a null list and returns nothing; otherwise the list is
  // replaced by the target paths written.
  std::vector<std::string> Expand(const std::string& archive, std::vector<std::string> files = {"*all*"}) {
    host.WriteFile("C:\\a.kp", archive);
    if (files.size() == 1 && files[0] == "*all*") {
      c.ExpandArchive("C:\\a.kp", nullptr);
      return {};
    }
    c.ExpandArchive("C:\\a.kp", &files);
    return files;
  }
};

TEST(Compress, ExpandsEveryMethodWithSubFoldersDatesAndAttributes) {
  const std::string text = test::TextData(30000), noise = test::NoiseData(9000);
  for (auto method : {coNone, coRLE, coLZH, coLZH5}) {
    SCOPED_TRACE(static_cast<int>(method));
    Fixture f;
    // The selection names are matched without regard to letter case.
    const auto written =
        f.Expand(test::BuiltArchive({{"README.TXT", text}, {"BIN\\DATA.BIN", noise}, {"EMPTY", ""}}, method),
                 {"readme.txt", "bin\\data.bin", "EMPTY"});
    // Empty files come first in the archive.
    EXPECT_EQ(written, (std::vector<std::string>{"C:\\OUT\\EMPTY", "C:\\OUT\\README.TXT", "C:\\OUT\\BIN\\DATA.BIN"}));
    EXPECT_EQ(f.host.ReadFile("C:\\OUT\\README.TXT"), text);
    EXPECT_EQ(f.host.ReadFile("C:\\OUT\\BIN\\DATA.BIN"), noise);
    EXPECT_EQ(f.host.ReadFile("C:\\OUT\\EMPTY"), "");
    // The fixed date that BuiltArchive writes is set on the expanded file.
    EXPECT_EQ(FileStream("C:\\OUT\\README.TXT", fmOpenRead).GetDosDateTime(), 0x5A210000);
  }
}

TEST(Compress, AppliesStoredAttributesAndSkipsOrRaisesOnUncreatableTargets) {
  Fixture f;
  RawEntry ro{"RO.TXT", "read only"};
  ro.attributes = faReadOnly | faArchive;
  const std::string archive = RawArchive({ro, {"B.TXT", "bee"}});
  f.Expand(archive);
  EXPECT_TRUE(fs::FileGetAttr("C:\\OUT\\RO.TXT") & faReadOnly);
  // The read-only file cannot be replaced: skipped, or the creation error.
  std::vector<std::string> files = f.Expand(archive, {"RO.TXT", "B.TXT"});
  EXPECT_EQ(files, std::vector<std::string>{"C:\\OUT\\B.TXT"});
  // With ExceptionOnFileError set, the same case raises the creation error instead.
  f.c.ExceptionOnFileError = true;
  ExpectThrowWith<EFCreateError>([&] { f.Expand(archive); }, "Cannot create file C:\\OUT\\RO.TXT");
}

TEST(Compress, HeaderErrorsCarryTheirMessages) {
  Fixture f;
  std::string badMagic = RawArchive({{"A", "a"}});
  badMagic[0] = 'X';
  ExpectThrowWith<EInvalidHeader>([&] { f.Expand(badMagic); }, "Can't recognize compressed file header");
  ExpectThrowWith<EInvalidHeaderArchiveType>(
      [&] {
        // Archive type 0 is refused.
        f.Expand(RawArchive({{"A", "a"}}, -1, "NON", 0));
      },
      "Archive type must be caMulti");
  ExpectThrowWith<EUnrecognizedCompressionMethod>(
      [&] {
        // The ID "lh5" is not a known method, and no OnRecognize handler is set.
        f.Expand(RawArchive({{"A", "a"}}, -1, "lh5"));
      },
      "Unrecognized compression method: \"lh5\" in header");
  std::vector<ListedEntry> list;
  f.host.WriteFile("C:\\x.kp", badMagic);
  EXPECT_THROW(f.c.ListArchive("C:\\x.kp", list), EInvalidHeader);
  EXPECT_THROW(f.c.ListArchive("C:\\missing.kp", list), EFOpenError);
}

TEST(Compress, CustomMethodsGoThroughOnRecognizeAndOnExpand) {
  Fixture f;
  RawEntry custom{"C.TXT", "abc"};
  // The checksum is that of "ABC", since the handler below produces uppercase.
  custom.method = 3;
  custom.checksum = static_cast<int32_t>(test::ByteSum("ABC"));
  const std::string archive = RawArchive({custom, {"N.TXT", "plain"}}, -1, "XYZ");
  f.c.OnRecognize = [](const std::string& id, bool& recognized) { recognized = id == "XYZ"; };
  f.c.OnExpand = [](Stream& dest, Stream& source, int32_t sourceSize, int32_t destSize, const std::string& id,
                    int32_t& checksum) {
    EXPECT_EQ(id, "XYZ");
    EXPECT_EQ(destSize, 3);
    std::string data(static_cast<size_t>(sourceSize), '\0');
    source.ReadBuffer(data.data(), sourceSize);
    // Each letter is moved to uppercase, for example 'a' to 'A'.
    for (auto& ch : data) ch = static_cast<char>(ch - 'a' + 'A');
    dest.WriteBuffer(data.data(), sourceSize);
    checksum = static_cast<int32_t>(test::ByteSum(data));
  };
  f.Expand(archive);
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\C.TXT"), "ABC");
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\N.TXT"), "plain");
  // Without a handler the custom entry is an empty file that fails its test.
  f.c.OnExpand = nullptr;
  ExpectThrowWith<EBadChecksum>([&] { f.Expand(archive); }, "Bad checksum during expansion -- data may be invalid");
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\C.TXT"), "");
}

TEST(Compress, ShortFilesExpandAndListNothing) {
  Fixture f;
  const std::string archive = RawArchive({{"A", "a"}});
  // 20 bytes are shorter than the 21-byte archive header, so nothing is written.
  EXPECT_TRUE(f.Expand(archive.substr(0, 20), {"A"}).empty());
  std::vector<ListedEntry> list;
  // 45 = 21 + 24 bytes, one byte short of the 25-byte entry header, so nothing is listed.
  f.host.WriteFile("C:\\s.kp", RawArchive({{"A", ""}}).substr(0, 45));
  f.c.ListArchive("C:\\s.kp", list);
  EXPECT_TRUE(list.empty());
}

TEST(Compress, TargetPathGainsABackslashAndRootedNamesIgnoreIt) {
  Fixture f;
  // A backslash is appended; an empty path stays empty.
  EXPECT_EQ(f.c.TargetPath(), "C:\\OUT\\");
  f.c.SetTargetPath("");
  EXPECT_EQ(f.c.TargetPath(), "");
  f.c.SetTargetPath("C:\\OUT");
  // A name that starts with a backslash is placed from the drive root, not under the target path.
  f.Expand(RawArchive({{"\\DATA\\A.TXT", "rooted"}}));
  EXPECT_EQ(f.host.ReadFile("C:\\DATA\\A.TXT"), "rooted");
}

TEST(Compress, OnCheckFileRenamesClearsOrStopsAndTheTotalStopsTheLoop) {
  // A(5) B(5) C(0) with TotalSize 10: C lies past the stop.
  const std::string archive = RawArchive({{"A", "aaaaa"}, {"B", "bbbbb"}, {"C", ""}});
  struct Case {
    std::function<void(std::string&)> check;
    std::vector<std::string> select;
    std::vector<std::string> written;
  } cases[] = {
      {nullptr, {"A", "B", "C"}, {"C:\\OUT\\A", "C:\\OUT\\B"}},
      // A cleared: it does not count, so C is reached.
      {[](std::string& p) {
         if (p == "C:\\OUT\\A") p.clear();
       },
       {"A", "B", "C"},
       {"C:\\OUT\\B", "C:\\OUT\\C"}},
      // Left-out entries count: C is past the stop again.
      {nullptr, {"c"}, {}},
      {[](std::string& p) { p = "C:\\ELSE\\" + p.substr(7); }, {"a"}, {"C:\\ELSE\\A"}},
      {[](std::string& p) {
         // Setting "*" at B leaves only A written, and C is not written either.
         if (p == "C:\\OUT\\B") p = "*";
       },
       {"A", "B", "C"},
       {"C:\\OUT\\A"}},
      {[](std::string& p) { p = "*"; }, {"A", "B", "C"}, {}},
  };
  for (const auto& k : cases) {
    Fixture f;
    f.c.MakeDirectories = true;
    if (k.check)
      f.c.OnCheckFile = [&](std::string& p, TCProcessMode mode) {
        EXPECT_EQ(mode, TCProcessMode::cpExpand);
        k.check(p);
      };
    EXPECT_EQ(f.Expand(archive, k.select), k.written);
    for (const auto& path : k.written) EXPECT_TRUE(fs::FileExists(path));
    // C exists only in the cases that list it as written.
    EXPECT_EQ(fs::FileExists("C:\\OUT\\C"),
              std::find(k.written.begin(), k.written.end(), "C:\\OUT\\C") != k.written.end());
  }
}

TEST(Compress, LockedEntriesNeedTheirKey) {
  const std::string text = test::TextData(5000);
  const std::string locked = test::BuiltArchive({{"L.TXT", text}}, coLZH5, 0x01020304);
  for (auto method : {coRLE, coLZH, coLZH5}) {
    Fixture f;
    f.c.Key = 0x01020304;
    f.Expand(test::BuiltArchive({{"L.TXT", text}}, method, 0x01020304));
    EXPECT_EQ(f.host.ReadFile("C:\\OUT\\L.TXT"), text);
  }
  // Keys 0 and 77 are both wrong; the target is not created.
  for (int32_t key : {0, 77}) {
    Fixture f;
    f.c.Key = key;
    ExpectThrowWith<EInvalidKey>([&] { f.Expand(locked); }, "File locked -- valid key required");
    EXPECT_FALSE(fs::FileExists("C:\\OUT\\L.TXT"));
  }
  // LockState 1: stored as it is, the checksum carries the key.
  Fixture f;
  RawEntry rle{"R.TXT", "xyz"};
  rle.method = 1;
  rle.lockState = 1;
  // 'x' + 'y' + 'z' = 363, plus key 9 gives 372.
  rle.checksum = static_cast<int32_t>(test::ByteSum("xyz") + 9);
  f.c.Key = 9;
  f.Expand(RawArchive({rle}));
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\R.TXT"), "xyz");
  // Key 8 gives 371, which does not match.
  f.c.Key = 8;
  EXPECT_THROW(f.Expand(RawArchive({rle})), EInvalidKey);
}

TEST(Compress, ChecksumsAreTestedExceptForStoredEntries) {
  Fixture f;
  RawEntry stored{"S.TXT", "stored"};
  // The wrong checksum is ignored because the entry is stored.
  stored.checksum = 1;
  RawEntry rle{"R.TXT", "rle data"};
  rle.method = 1;
  rle.checksum = 1;
  f.Expand(RawArchive({stored}));
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\S.TXT"), "stored");
  ExpectThrowWith<EBadChecksum>([&] { f.Expand(RawArchive({rle})); },
                                "Bad checksum during expansion -- data may be invalid");
  // The damaged file stays with what was written.
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\R.TXT"), "rle data");

  RawEntry table{"T.BIN", std::string(16, '\xFF')};
  table.method = 4;
  table.expandedSize = 100;
  ExpectThrowWith<ELZHBadDecodeTable>([&] { f.Expand(RawArchive({table})); }, "Bad decode table in archive!");
  // With lockState 2 and a key set, the same data reports the key error instead of the table
  // error.
  table.lockState = 2;
  f.c.Key = 5;
  ExpectThrowWith<EInvalidKey>([&] { f.Expand(RawArchive({table})); }, "File locked -- valid key required");
}

class SmallDisk : public TCompress {
public:
  // Reports room for only 100 bytes whatever the path.
  int32_t SpaceForFile(const std::string&) const override { return 100; }
};

TEST(Compress, FreeSpaceIsTestedAndCapped) {
  TempHost host;
  SmallDisk c;
  c.SetTargetPath("C:\\OUT");
  c.MakeDirectories = true;
  // SMALL at exactly 100 bytes fits; BIG at 101 does not, and SMALL has been written before the
  // error.
  host.WriteFile("C:\\a.kp", RawArchive({{"SMALL", std::string(100, 's')}, {"BIG", std::string(101, 'b')}}));
  ExpectThrowWith<EInsufficientDiskSpace>([&] { c.ExpandArchive("C:\\a.kp", nullptr); },
                                          "Not enough disk space to expand C:\\OUT\\BIG");
  EXPECT_TRUE(fs::FileExists("C:\\OUT\\SMALL"));
  EXPECT_FALSE(fs::FileExists("C:\\OUT\\BIG"));

  TCompress plain;
  // Without CheckSpaceBeforeExpand the maximum int32 is reported.
  EXPECT_EQ(plain.SpaceForFile("C:\\x"), 2147483647);
  plain.CheckSpaceBeforeExpand = true;
  const int32_t space = plain.SpaceForFile("C:\\x");
  EXPECT_GT(space, 0);
  EXPECT_LE(space, 2147483647);
  // A drive that does not exist also reports the maximum.
  EXPECT_EQ(plain.SpaceForFile("Q:\\unmapped"), 2147483647);
}

TEST(Compress, FolderThatCannotBeCreatedRaisesTheInputOutputError) {
  Fixture f;
  // A file stands where the folder A.TXT must be created.
  f.host.WriteFile("C:\\OUT\\A.TXT", "a file, not a folder");
  ExpectThrowWith<EInOutError>([&] { f.Expand(RawArchive({{"A.TXT\\B.TXT", "b"}})); }, "Unable to create directory");
}

TEST(Compress, ListsEveryEntryWithItsHeaderValues) {
  Fixture f;
  RawEntry locked{"SUB\\L.BIN", "12345"};
  locked.method = 4;
  locked.lockState = 2;
  locked.expandedSize = 50;
  // TotalSize 3 would stop expansion after A.TXT, but the listing goes on.
  const std::string archive = RawArchive({{"A.TXT", "aaa"}, locked}, 3);  // TotalSize does not stop a listing
  f.host.WriteFile("C:\\a.kp", archive);
  // ListArchive appends to the list, so the entry already there is kept.
  std::vector<ListedEntry> list{{"kept", {}}};
  f.c.ListArchive("C:\\a.kp", list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].Name, "A.TXT");
  EXPECT_EQ(list[1].Info.HeaderPosition, 21);
  EXPECT_EQ(list[1].Info.Method, coNone);
  EXPECT_FALSE(list[1].Info.Locked);
  EXPECT_EQ(list[2].Name, "SUB\\L.BIN");
  // Entry headers are 25 bytes; 21 + 25 + 5 name bytes + 3 data bytes = 54.
  EXPECT_EQ(list[2].Info.HeaderPosition, 21 + 25 + 5 + 3);
  EXPECT_EQ(list[2].Info.Method, coLZH5);
  EXPECT_EQ(list[2].Info.ExpandedSize, 50);
  EXPECT_EQ(list[2].Info.CompressedSize, 5);
  EXPECT_TRUE(list[2].Info.Locked);
  EXPECT_EQ(list[2].Info.FileDate, 0x5A210000);
}

TEST(Compress, ProgressReachesTheEndAndMinusOneStopsTheDecoder) {
  const std::string text = test::TextData(200000);
  const std::string archive = test::BuiltArchive({{"P.TXT", test::NoiseData(40000) + text}}, coLZH5);
  Fixture f;
  std::vector<int32_t> seen;
  f.c.OnShowProgress = [&](int32_t& p) { seen.push_back(p); };
  f.Expand(archive);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  // Progress never goes down.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Setting -1 stops the decoder early; the short output then fails its checksum.
  f.c.OnShowProgress = [](int32_t& p) { p = -1; };
  EXPECT_THROW(f.Expand(archive), EBadChecksum);
}

// A negative size in an entry header ends the archive with an error that
// names the archive and the entry; the entries before it are listed and
// expanded.
TEST(Compress, NegativeEntryFieldsAreErrorsNamingTheEntry) {
  const struct {
    size_t offset;  // of the field within the second entry's header
    const char* message;
  } cases[] = {
      {0, "Can't recognize compressed file header: the entry at offset 48 of C:\\n.kp has a negative name length"},
      {8, "Can't recognize compressed file header: entry \"B\" at offset 48 of C:\\n.kp has a negative expanded size"},
      {12,
       "Can't recognize compressed file header: entry \"B\" at offset 48 of C:\\n.kp has a negative compressed size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    std::string archive = RawArchive({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    // The second entry starts at 21 + 25 + 1 + 1 = 48, the offset named in the messages.
    const size_t field = 21 + 25 + 1 + 1 + c.offset;
    // In little-endian order byte 1 is the high byte of the 16-bit name length and byte 3 the high
    // byte of a 32-bit size, so setting them to 0xFF sets the sign bit.
    archive[field + 1] = '\xFF';
    if (c.offset != 0) archive[field + 3] = '\xFF';
    Fixture f;
    f.host.WriteFile("C:\\n.kp", archive);
    std::vector<ListedEntry> list;
    ExpectThrowWith<EInvalidHeader>([&] { f.c.ListArchive("C:\\n.kp", list); }, c.message);
    // Entry A, read before the bad header, stays in the list.
    EXPECT_EQ(list.size(), 1u);
    std::vector<std::string> files = {"A", "B", "C"};
    ExpectThrowWith<EInvalidHeader>([&] { f.c.ExpandArchive("C:\\n.kp", &files); }, c.message);
    EXPECT_TRUE(fs::FileExists("C:\\OUT\\A"));
    EXPECT_FALSE(fs::FileExists("C:\\OUT\\C"));
    // The selection list keeps its input names when expansion throws.
    EXPECT_EQ(files, (std::vector<std::string>{"A", "B", "C"}));
  }
}

TEST(Compress, HostileHeadersEndTheArchiveOrFailWithoutFillingTheDisk) {
  Fixture f;

  // Data cut short: refused before a target is created.
  const std::string cut = RawArchive({{"CUT", std::string(100, 'c')}});
  // Cutting 10 data bytes is found before the target is created.
  ExpectThrowWith<EReadError>([&] { f.Expand(cut.substr(0, cut.size() - 10)); }, "Stream read error");
  EXPECT_FALSE(fs::FileExists("C:\\OUT\\CUT"));

  // 2 GB claimed from a few bytes of LZH5 data: stops soon after the data
  // ends, with a checksum error.
  RawEntry bomb{"BOMB", std::string("\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 10)};
  bomb.method = 4;
  bomb.expandedSize = 2147483647;
  EXPECT_THROW(f.Expand(RawArchive({bomb})), EBadChecksum);
  // The output stays at or below 1 MiB even though 2147483647 bytes are claimed.
  EXPECT_LE(fs::FileSize("C:\\OUT\\BOMB"), 1024 * 1024);

  // A decoder that writes more than the stated size.
  RawEntry over{"OVER", std::string("a\x94\xFF", 3)};
  over.method = 1;
  // The RLE data expands past the stated 10 bytes; the file still holds at most 10.
  over.expandedSize = 10;
  EXPECT_THROW(f.Expand(RawArchive({over})), EBadChecksum);
  EXPECT_LE(fs::FileSize("C:\\OUT\\OVER"), 10);
}

// Two LZH5 blocks whose codes are single symbols, so that their symbols take
// no bits: 2 matches of 256 bytes, then 65536 of them. The decoder reads past
// the 13 bytes of data while it takes the second block's header, when the
// first block's output still waits in the driver.
TEST(Compress, LongLastLzh5BlockDecodesWhole) {
  const std::string data("\x00\x02\x00\x00\x1F\xD0\x00\x00\x00\x00\x01\xFD\x00", 13);
  // 512 + 16777216 = 16777728 bytes.
  const int32_t size = 2 * 256 + 65536 * 256;  // spaces, copied from the window's initial fill
  RawEntry entry{"LONG.BIN", data};
  entry.method = 4;
  entry.expandedSize = size;
  // 16777728 × 32 = 536887296, which still fits in int32.
  entry.checksum = size * ' ';
  Fixture f;
  f.Expand(RawArchive({entry}));
  EXPECT_EQ(fs::FileSize("C:\\OUT\\LONG.BIN"), size);
}

// Another encoder may end a stream with a match that runs past the stated
// size: the file gets exactly its size and passes its checksum. Entries
// whose decoder does not end on the last byte of their data are told
// through OnStreamUse, and still written.
TEST(Compress, LastMatchPastTheSizeIsCutAndStreamUseIsReported) {
  // One LZH5 block of a single match of 10 spaces that takes no bits.
  const std::string match("\x00\x01\x00\x00\x10\x70\x00", 7);
  RawEntry cut{"CUT.TXT", match};
  cut.method = 4;
  cut.expandedSize = 5;
  // 5 spaces sum to 160.
  cut.checksum = 5 * ' ';
  RawEntry padded = cut;
  padded.name = "PADDED.TXT";
  // The two extra bytes are left unread by the decoder.
  padded.data += "\x01\x02";
  Fixture f;
  std::vector<std::pair<std::string, std::string>> problems;
  // The stored entry raises no call; CUT is reported with an empty problem.
  f.c.OnStreamUse = [&](const std::string& target, const StreamUse& use) {
    problems.emplace_back(target, EntryDataProblem(use));
  };
  f.Expand(RawArchive({cut, padded, {"STORED", "s"}}));
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\CUT.TXT"), "     ");
  EXPECT_EQ(f.host.ReadFile("C:\\OUT\\PADDED.TXT"), "     ");
  EXPECT_EQ(problems,
            (std::vector<std::pair<std::string, std::string>>{
                {"C:\\OUT\\CUT.TXT", ""}, {"C:\\OUT\\PADDED.TXT", "2 bytes of compressed data left unused"}}));
}

TEST(Compress, EveryTruncationEndsCleanly) {
  const std::string archive =
      test::BuiltArchive({{"E", ""}, {"T.TXT", test::TextData(1500)}, {"N.BIN", test::NoiseData(300)}}, coLZH5);
  Fixture f;
  // Every prefix, from empty to the whole archive, is tried.
  for (size_t cut = 0; cut <= archive.size(); ++cut) {
    f.host.WriteFile("C:\\t.kp", archive.substr(0, cut));
    std::vector<ListedEntry> list;
    f.c.ListArchive("C:\\t.kp", list);
    // A listing never reports more than the 3 real entries; expansion may throw an Exception,
    // which is swallowed.
    EXPECT_LE(list.size(), 3u);
    try {
      f.c.ExpandArchive("C:\\t.kp", nullptr);
    } catch (const Exception&) {}
  }
}

}  // namespace
}  // namespace wux::test
