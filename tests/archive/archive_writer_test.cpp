/*
 * Tests the archive writer, the archive checker, the segmented set writer and the name filter.
 * Archive tests write into a MemoryStream or a TempHost file and read the result back through
 * Check, ListArchive or ExpandArchive, comparing header bytes at fixed offsets and per-entry
 * errors. Set and segment tests write numbered files under a TempHost and compare each file's
 * 8-byte header and the joined contents. Several tests also make writing fail and check that no
 * output files remain.
 */
#include <gtest/gtest.h>

#include "archive/archive_check.h"
#include "archive/archive_writer.h"
#include "archive/byte_order.h"
#include "archive/folder_members.h"
#include "archive/safe_names.h"
#include "archive/set_writer.h"
#include "archive_fixtures.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

using enum TCompressionMethod;

// The key goes on the TCompress so that locked entries can be tested; a wrong key shows up as a
// per-entry error.
ArchiveCheck Check(const std::string& archive, int32_t key = 0) {
  MemoryStream stream(std::vector<uint8_t>(archive.begin(), archive.end()));
  TCompress c;
  c.Key = key;
  return CheckArchiveStream(c, stream);
}

TEST(ArchiveWriter, StoresWhatDoesNotShrinkAndFillsTheHeaders) {
  // The text is 20000 bytes and shrinks; the 5000 noise bytes do not, so that entry is expected to
  // be stored.
  const std::string text = TextData(15000) + std::string(5000, 'x'), noise = NoiseData(5000);
  for (auto method : {coRLE, coLZH, coLZH5}) {
    SCOPED_TRACE(static_cast<int>(method));
    MemoryStream out;
    ArchiveWriteOptions options;
    options.Method = method;
    std::vector<ArchiveMember> members(3);
    members[0].StoredName = "NOISE.BIN";
    members[0].Data = noise;
    members[1].StoredName = "DOC\\TEXT.TXT";
    members[1].Data = text;
    members[2].StoredName = "EMPTY.TXT";
    const auto written = WriteArchive(out, members, options);
    ASSERT_EQ(written.size(), 3u);
    // Empty entries come first, and the others follow in input order: noise at 1, text at 2.
    EXPECT_EQ(written[0].StoredName, "EMPTY.TXT");
    EXPECT_EQ(written[1].Method, coNone);
    EXPECT_EQ(written[1].CompressedSize, 5000);
    EXPECT_EQ(written[2].Method, method);
    EXPECT_LT(written[2].CompressedSize, 20000);
    const auto& data = out.Data();
    // The first 8 bytes are the 5-byte magic followed by the 3-byte method ID.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 8),
              std::string("KPAK\x1A", 5) + MethodIDs[static_cast<int>(method)]);
    // TotalSize at offset 8 is 5000 + 20000 + 0 = 25000.
    EXPECT_EQ(GetLE32(&data[8]), 25000u);
    EXPECT_EQ(data[12], 1);
    // With no key this 32-bit field is 0; the key test expects 2 here for its two locked entries.
    EXPECT_EQ(GetLE32(&data[17]), 0u);
    const ArchiveCheck check = Check(std::string(data.begin(), data.end()));
    EXPECT_TRUE(check.Ok());
    ASSERT_EQ(check.Entries.size(), 3u);
    // The checksum is the byte sum of the uncompressed text.
    EXPECT_EQ(check.Entries[2].Entry.Info.Checksum, static_cast<int32_t>(ByteSum(text)));
  }
}

TEST(ArchiveCheck, FindsDamageInStoredEntries) {
  std::string archive = BuiltArchive({{"NOISE.BIN", NoiseData(4000)}}, coLZH5);
  ASSERT_TRUE(Check(archive).Ok());
  // The flipped byte lies inside the noise data, which is stored because it does not shrink.
  archive[archive.size() - 100] ^= 0x40;
  const ArchiveCheck check = Check(archive);
  ASSERT_EQ(check.Entries.size(), 1u);
  EXPECT_EQ(check.Entries[0].Entry.Info.Method, coNone);
  EXPECT_EQ(check.Entries[0].Error,
            "stored data does not match its checksum (the setup program installs stored entries untested)");
}

// LZH5 entries whose decoder ends short of their data or past it: the
// checksum passes (or not) and the check still sees the damage.
TEST(ArchiveCheck, DecoderMustEndOnTheLastByteOfTheData) {
  // One block of 1000 symbols 'q' that take no bits; its last byte holds
  // only padding and the 4 zero bits of the position code.
  const std::string whole("\x03\xE8\x00\x00\x07\x10\x00", 7);
  // Method 4 is LZH5 (see the listing test); each case varies only the data and the claimed size.
  const auto entry = [](const std::string& name, const std::string& data, int32_t size = 1000) {
    RawEntry e{name, data};
    e.method = 4;
    e.expandedSize = size;
    // For the default size this is 1000 × 113 = 113000.
    e.checksum = static_cast<int32_t>(static_cast<uint32_t>(size) * uint32_t{'q'});  // the byte sum of the 'q's
    return e;
  };
  const struct {
    RawEntry entry;
    const char* error;
  } cases[] = {
      {entry("WHOLE", whole), ""},
      {entry("LONG", whole + "\x01\x02\x03"), "3 bytes of compressed data left unused"},
      {entry("SHORT", whole.substr(0, 6)), "compressed data ended 1 byte early"},
      // Zero bits decode on and on: the run is stopped soon after the end.
      {entry("BOMB", whole.substr(0, 3), 2147483647),
       "Bad checksum during expansion -- data may be invalid; compressed data ended at least 31 bytes early"},
      // A decoder that fails on a table says nothing of where it stopped.
      {entry("TABLE", std::string("\x00\x01\x00\x04", 4) + std::string(20, '\0')), "Bad decode table in archive!"},
  };
  for (const auto& c : cases) {
    // Each case is checked on its own as a one-entry archive.
    const ArchiveCheck check = Check(RawArchive({c.entry}));
    ASSERT_EQ(check.Entries.size(), 1u);
    EXPECT_EQ(check.Entries[0].Error, c.error) << c.entry.name;
  }
}

TEST(ArchiveWriter, KeyLocksEveryNonEmptyEntry) {
  const std::string archive =
      BuiltArchive({{"N.BIN", NoiseData(3000)}, {"T.TXT", TextData(3000)}, {"E", ""}}, coLZH5, 77);
  // The field is 2, matching the two non-empty entries that the key locks.
  EXPECT_EQ(GetLE32(reinterpret_cast<const uint8_t*>(&archive[17])), 2u);
  const ArchiveCheck good = Check(archive, 77);
  EXPECT_TRUE(good.Ok());
  for (const auto& e : good.Entries) {
    EXPECT_EQ(e.Entry.Info.Locked, e.Entry.Name != "E");
    EXPECT_EQ(e.Entry.Info.Method, e.Entry.Name == "E" ? coNone : coLZH5);
  }
  // Entry 1 is N.BIN, because the empty E is written first.
  const ArchiveCheck bad = Check(archive, 0);
  EXPECT_EQ(bad.Entries[1].Error, "File locked -- valid key required");
  // A negative key makes writing throw.
  EXPECT_THROW(BuiltArchive({{"A", "a"}}, coLZH5, -1), Exception);
}

TEST(ArchiveWriter, NoEntryLiesPastTheStopAndTheCheckerFindsThoseThatDo) {
  // Written: the empty files come first; all-empty archives still expand.
  for (const auto& files : std::vector<std::vector<std::pair<std::string, std::string>>>{{{"A", "aaa"}, {"Z", ""}},
                                                                                         {{"E1", ""}, {"E2", ""}}}) {
    // Both sets are written and checked; no entry may lie past the point where TotalSize is
    // reached.
    const ArchiveCheck check = Check(BuiltArchive(files));
    EXPECT_TRUE(check.Ok());
    for (const auto& e : check.Entries) EXPECT_FALSE(e.PastStop) << e.Entry.Name;
  }
  // Hand-made: an empty file after the last non-empty one, a bad checksum, trailing bytes.
  RawEntry bad{"BAD", "xyz"};
  bad.method = 1;
  bad.checksum = 5;
  // TotalSize is 3 + 3 + 0 = 6 and is reached after A, so LATE lies past the stop. "junk" gives
  // the 4 trailing bytes.
  const ArchiveCheck check = Check(RawArchive({bad, {"A", "aaa"}, {"LATE", ""}}) + "junk");
  ASSERT_EQ(check.Entries.size(), 3u);
  EXPECT_EQ(check.Entries[0].Error, "Bad checksum during expansion -- data may be invalid");
  EXPECT_TRUE(check.Entries[1].Error.empty());
  EXPECT_TRUE(check.Entries[2].PastStop);
  EXPECT_EQ(check.TrailingBytes, 4);
  EXPECT_FALSE(check.Ok());
  const std::string cut = RawArchive({{"A", "aaaa"}});
  // Losing the last data byte makes the entry a read error.
  EXPECT_EQ(Check(cut.substr(0, cut.size() - 1)).Entries.at(0).Error, "Stream read error");
}

TEST(ArchiveWriter, FolderMembersKeepSubFoldersDatesAndAttributes) {
  TempHost host;
  host.WriteFile("C:\\SRC\\b.txt", TextData(1000));
  host.WriteFile("C:\\SRC\\A.TXT", "a");
  host.WriteFile("C:\\SRC\\sub\\deep\\c.bin", NoiseData(100));
  host.WriteFile("C:\\SRC\\install.cfg", "[Setup - Main]");
  fs::FileSetAttr("C:\\SRC\\A.TXT", faReadOnly);
  // INSTALL.CFG matches install.cfg on disk, so the exclusion ignores letter case.
  const auto members = CollectFolder("C:\\SRC", {"INSTALL.CFG"});
  std::vector<std::string> names;
  for (const auto& m : members) names.push_back(m.StoredName);
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "b.txt", "sub\\deep\\c.bin"}));
  {
    FileStream out("C:\\a.kp", fmCreate);
    // The inner scope closes the file before it is listed and expanded.
    WriteArchive(out, members, {});
  }
  const int32_t date = FileStream("C:\\SRC\\b.txt", fmOpenRead).GetDosDateTime();
  TCompress c;
  std::vector<ListedEntry> list;
  c.ListArchive("C:\\a.kp", list);
  ASSERT_EQ(list.size(), 3u);
  // Entry 0 is A.TXT; its read-only attribute survives the round trip.
  EXPECT_EQ(list[0].Info.Attributes & faReadOnly, faReadOnly);
  // Entry 1 is b.txt, whose stored date equals the source file's DOS date.
  EXPECT_EQ(list[1].Info.FileDate, date);
  c.SetTargetPath("C:\\OUT");
  c.MakeDirectories = true;
  c.ExpandArchive("C:\\a.kp", nullptr);
  EXPECT_EQ(host.ReadFile("C:\\OUT\\sub\\deep\\c.bin"), NoiseData(100));
  EXPECT_TRUE(fs::FileGetAttr("C:\\OUT\\A.TXT") & faReadOnly);
}

TEST(SetWriter, CutsTheSetIntoNumberedSegmentsAndLeavesNothingOnFailure) {
  TempHost host;
  fs::ForceDirectories("C:\\OUT");
  SetArchiveSource source;
  source.Template = "C:\\APP\\*.*";
  ArchiveMember m;
  m.StoredName = "N.BIN";
  m.Data = NoiseData(50000);
  source.Members.push_back(m);
  SetWriteOptions options;
  options.OutDir = "C:\\OUT";
  options.SegmentSize = 16384;
  // 50000 noise bytes cut into 16384-byte segments give 4 files.
  const auto result = WriteSegmentedSet({source}, options);
  ASSERT_EQ(result.Segments.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    const std::string bytes = host.ReadFile(result.Segments[k]);
    // The default base name is wuxsetup, with extensions .001 upward.
    EXPECT_EQ(result.Segments[k], "C:\\OUT\\wuxsetup.00" + std::to_string(k + 1));
    EXPECT_EQ(bytes.substr(0, 4), "SSeg");
    // Each segment starts with an 8-byte header: "SSeg" and, at offset 6, its 1-based sequence
    // number.
    EXPECT_EQ(GetLE16(reinterpret_cast<const uint8_t*>(&bytes[6])), k + 1);
    // Every segment except the last is exactly SegmentSize bytes long.
    if (k < 3) {
      EXPECT_EQ(bytes.size(), 16384u);
    }
  }
  // The temporary file is gone after a successful run.
  EXPECT_FALSE(fs::FileExists("C:\\OUT\\wuxsetup.$W$"));

  // A member that cannot be read: no segment stays behind.
  fs::ForceDirectories("C:\\FAIL");
  ArchiveMember missing;
  missing.StoredName = "GONE";
  missing.SourcePath = "C:\\nowhere\\gone.txt";
  source.Members.push_back(missing);
  options.OutDir = "C:\\FAIL";
  EXPECT_THROW(WriteSegmentedSet({source}, options), EFOpenError);
  // Only "." and ".." remain, so the failed run left no segments.
  EXPECT_EQ(fs::FindFiles("C:\\FAIL\\*.*", faAnyFile).size(), 2u);  // "." and ".."
  source.Members.pop_back();
  // A stored name with a trailing space is refused.
  source.Members[0].StoredName = "TRAILING ";
  EXPECT_THROW(WriteSegmentedSet({source}, options), Exception);
  // An 8192-byte template is refused.
  source.Template = std::string(8192, 't');
  EXPECT_THROW(WriteSegmentedSet({source}, options), Exception);
}

// Moving back and writing again lands in whichever segment holds the place,
// also across a segment's end; the segments' blocks stay as they are.
TEST(SegmentWriter, WritesAgainWhereItHasWrittenAcrossSegments) {
  TempHost host;
  fs::ForceDirectories("C:\\OUT");
  std::string logical = TextData(100);  // 100 bytes after the blocks: 32 + 40 + 28
  // With the split 32 + 40 + 28, patches at 28 and 70 cross a segment boundary and the one at 95
  // runs past the end.
  SegmentWriter writer("C:\\OUT", "set", 48, 40);
  writer.WriteBuffer(logical.data(), static_cast<int32_t>(logical.size()));
  ASSERT_EQ(writer.Size(), 100);
  const std::string patch = "0123456789";
  for (const int64_t at : {0, 28, 70, 95}) {
    writer.SetPosition(at);
    writer.WriteBuffer(patch.data(), static_cast<int32_t>(patch.size()));
    logical.replace(static_cast<size_t>(at), patch.size(), patch);
    EXPECT_EQ(writer.Position(), at + 10);
  }
  // 95 + 10 = 105, so the stream grew by 5 bytes.
  EXPECT_EQ(writer.Size(), 105);  // the last patch ran 5 bytes past the end
  // Positions past Size are refused.
  EXPECT_THROW(writer.SetPosition(106), Exception);
  writer.Finish();
  ASSERT_EQ(writer.Segments().size(), 3u);
  std::string joined;
  for (size_t k = 0; k < 3; ++k) {
    const std::string bytes = host.ReadFile(writer.Segments()[k]);
    EXPECT_EQ(bytes.substr(0, 4), "SSeg");
    EXPECT_EQ(GetLE16(reinterpret_cast<const uint8_t*>(&bytes[6])), k + 1);
    // Each segment's 8-byte header is dropped so that the payloads join into the logical stream.
    joined += bytes.substr(8);
  }
  EXPECT_EQ(joined, logical);
}

// Files compressed on several threads are written in order: the segments
// are byte for byte those of a one-thread run, with stored, empty, large and
// locked entries among them; a file that cannot be read fails the same way.
TEST(SetWriter, SeveralJobsWriteTheSetOfOneJob) {
  TempHost host;
  for (int k = 0; k < 40; ++k) {
    // Sizes are k × 997 mod 20000; k = 0 gives an empty file, and every fifth file holds noise and
    // is stored.
    const auto size = static_cast<size_t>(k * 997 % 20000);
    host.WriteFile("C:\\SRC\\f" + std::to_string(k) + (k % 5 == 0 ? ".bin" : ".txt"),
                   k % 5 == 0 ? NoiseData(size, static_cast<uint32_t>(k)) : TextData(size));
  }
  // One file is larger than 1 MiB, so the set has a large entry.
  host.WriteFile("C:\\SRC\\big\\large.txt", TextData((1 << 20) + 4321));
  SetArchiveSource source;
  source.Template = "C:\\APP\\*.*";
  source.Members = CollectFolder("C:\\SRC", {});
  const auto segmentsOf = [&](const std::string& dir, const SetWriteOptions& options) {
    fs::ForceDirectories(dir);
    SetWriteOptions o = options;
    o.OutDir = dir;
    std::string all;
    // Two copies of the source are written; the "|" marks where each segment file ends, so the
    // segment boundaries must match too.
    for (const auto& path : WriteSegmentedSet({source, source}, o).Segments) all += host.ReadFile(path) + "|";
    return all;
  };
  for (auto method : {coLZH5, coLZH}) {
    for (int32_t key : {0, 1234567}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(method)) + " key " + std::to_string(key));
      SetWriteOptions options;
      options.Method = method;
      options.Key = key;
      options.SegmentSize = 100000;
      const std::string one = segmentsOf("C:\\ONE", options);
      options.Jobs = 3;
      // Three jobs must produce the same bytes as one.
      EXPECT_EQ(segmentsOf("C:\\THREE", options), one);
    }
  }
  ArchiveMember missing;
  missing.StoredName = "GONE";
  missing.SourcePath = "C:\\nowhere\\gone.txt";
  // The unreadable member sits in the middle of the list, so the failure comes while other jobs
  // are still working.
  source.Members.insert(source.Members.begin() + 20, missing);
  SetWriteOptions options;
  options.Jobs = 3;
  EXPECT_THROW(segmentsOf("C:\\FAIL", options), EFOpenError);
  // Nothing remains in C:\FAIL after the multi-job failure either.
  EXPECT_EQ(fs::FindFiles("C:\\FAIL\\*.*", faAnyFile).size(), 2u);  // "." and ".."
}

TEST(SafeNames, RefusesNamesThatLeaveTheirFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"README.TXT", ""},
      {"SUB\\DIR\\FILE.BIN", ""},
      {"a..b\\c.", ""},
      {"CONSOLE.TXT", ""},
      {"COM0", ""},
      {"", "empty name"},
      {"\\WINDOWS\\X.DLL", "absolute path"},
      {"/etc/passwd", "absolute path"},
      {"C:\\X", "drive or stream name"},
      {"FILE.TXT:stream", "drive or stream name"},
      {"..\\X", "parent folder (..)"},
      {"A\\..\\..\\X", "parent folder (..)"},
      {"A/../X", "parent folder (..)"},
      {"con", "reserved device name"},
      {"SUB\\NUL.TXT", "reserved device name"},
      {"lpt9", "reserved device name"},
      {"Com1 .log", "reserved device name"},
      {"SUB\\conin$.txt", "reserved device name"},
      {"CLOCK$", "reserved device name"},
      {"SUB\\", "names a folder"},
      {"a\x1b]2;pwned\x07"
       "b.txt",
       "a control character (code 27)"},
      {"SUB\\tab\there.txt", "a control character (code 9)"},
      {"del\x7f", "a control character (code 127)"},
  };
  // An empty reason means the name is accepted.
  for (const auto& [name, reason] : cases) EXPECT_EQ(UnsafeNameReason(name), reason) << name;
}

}  // namespace
}  // namespace wux::test
