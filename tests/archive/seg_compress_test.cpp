/*
 * Tests for the segmented-set expander, which reads numbered segment files from a folder as one
 * logical stream made of a set header, one scan block per archive and then the archive blocks, and
 * expands each archive into the folder its template names. Sets are produced either by the set
 * writer from archive sources or by splitting a hand-built logical stream with WriteLogical.
 * SetFixture gives each test a fresh temp host, a scripted UI and hooks that record segment
 * announcements. The tests check property normalisation, the expanded files and archive table,
 * progress, re-prompting for wrong segments, the message for each malformed block and what is left
 * in the scratch folder.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "archive/seg_comp_ez.h"
#include "archive/set_writer.h"
#include "archive_fixtures.h"
#include "platform/file_system.h"
#include "platform/scripted_ui.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

using enum TCompressionMethod;

// Suffix of every retry prompt; the texts are compared verbatim, so it must match the expander's
// wording exactly.
constexpr char kRetry[] = "\n\rCorrect and then press OK, or Cancel to abort";

// Exposes the routines the public operations cannot reach on their own.
class OpenSeg : public TSegCompEZ {
public:
  using TSegCompEZ::ReadSegID;
  using TSegCompEZ::TSegCompEZ;
};

// Members initialise in declaration order, so host and ui must stay above seg, which is built from
// ui and a callback that counts repaints through this.
struct SetFixture {
  TempHost host;
  ScriptedUi ui;
  int repaints = 0;
  OpenSeg seg{ui, [this] { ++repaints; }};
  std::vector<std::string> events;

  SetFixture() {
    // With pop-ups off, segments are looked for in SegDir directly and no folder prompt appears.
    seg.SegPopUp = false;
    seg.SetSegDir("C:\\SET");
    seg.SetSegBaseName("wuxsetup");
    // Scratch folder for temporary archives and listings; TmpFiles reports what remains in it
    // afterwards.
    seg.SetSegTmpDir("C:\\TMP");
    fs::ForceDirectories("C:\\SET");
    // Every announcement in these tests must come from expansion; each one is recorded as a name
    // and number for tests to compare.
    seg.OnSegBefore = [this](TSegMode mode, const std::string& name, uint16_t n) {
      EXPECT_EQ(mode, TSegMode::smExpand);
      events.push_back("before " + name + " " + std::to_string(n));
    };
    seg.OnSegAfter = [this](TSegMode, const std::string& name, uint16_t) { events.push_back("after " + name); };
  }
  // The set of three small archives, written by the set writer.
  SetWriteResult WriteSet(int64_t segmentSize, int32_t key = 0) {
    // Three sources, each with a text file and a noise file under SUB, go to C:\DESTk\*.*;
    // ArcFlags k+1 tells them apart, so k = 1 gives flags 2 and A1.TXT of 701 bytes.
    std::vector<SetArchiveSource> sources(3);
    for (int k = 0; k < 3; ++k) {
      sources[k].Template = "C:\\DEST" + std::to_string(k) + "\\*.*";
      sources[k].ArcFlags = static_cast<uint8_t>(k + 1);
      for (auto [name, data] : {std::pair{"A" + std::to_string(k) + ".TXT", TextData(700 + k)},
                                std::pair{"SUB\\N" + std::to_string(k) + ".BIN", NoiseData(300, k)}}) {
        ArchiveMember m;
        m.StoredName = name;
        m.Data = data;
        sources[k].Members.push_back(m);
      }
    }
    SetWriteOptions options;
    options.OutDir = "C:\\SET";
    options.SegmentSize = segmentSize;
    options.Key = key;
    // segmentSize sets how many segments the set spans; 100 bytes yields more than ten.
    return WriteSegmentedSet(sources, options);
  }
  // The 1 MiB default keeps a small logical stream in the single segment wuxsetup.001, which some
  // tests then edit.
  void WriteLogical(const std::string& logical, int64_t segmentSize = 1 << 20) {
    WriteSegments("C:\\SET", "wuxsetup", logical, segmentSize);
  }
  // Only ESegError becomes a message; other exceptions, such as EInvalidKey, propagate to the
  // test.
  std::string ExpandError() {
    try {
      seg.SegExpandAll();
    } catch (const ESegError& e) {
      return e.what();
    }
    return "no error";
  }
  std::vector<std::string> TmpFiles() {
    std::vector<std::string> names;
    for (const auto& f : fs::FindFiles("C:\\TMP\\*.*", faAnyFile))
      if (f.name != "." && f.name != "..") names.push_back(f.name);
    return names;
  }
};

// Defaults first, then the setters: base names lose their folder and are lowercased, empty ones
// revert to the default, and sizes are clamped.
TEST(SegCompress, PropertySettersNormaliseTheirValues) {
  TempHost host;
  ScriptedUi ui;
  TSegCompEZ seg(ui);
  EXPECT_EQ(seg.SegBaseName(), "SegData");
  EXPECT_EQ(seg.SegFileName(7), "SegData.007");
  EXPECT_EQ(seg.SegDir(), "a:\\");
  EXPECT_EQ(seg.SegSize(), 1440000);
  EXPECT_TRUE(seg.SegPopUp);
  EXPECT_EQ(seg.SegMode(), TSegMode::smNone);
  EXPECT_EQ(seg.SegTmpDir(), "c:");  // the current folder, C:\ in a test host
  EXPECT_EQ(seg.SegBuildMode, TBuildMode::bmRecursive);
  EXPECT_EQ(seg.SegCompType, coLZH);
  EXPECT_FALSE(seg.SegMultiArc);

  seg.SetSegBaseName("SegData");
  // Once set explicitly, the base name is lowercased in file names; numbers pad to three digits
  // and grow past them, so 1000 gives ".1000".
  EXPECT_EQ(seg.SegFileName(7), "segdata.007");
  EXPECT_EQ(seg.SegFileName(12), "segdata.012");
  EXPECT_EQ(seg.SegFileName(1000), "segdata.1000");
  seg.SetSegBaseName("A:\\Disks\\WUXSetup");
  EXPECT_EQ(seg.SegBaseName(), "wuxsetup");
  seg.SetSegBaseName("");
  EXPECT_EQ(seg.SegBaseName(), "SegData");
  seg.SetSegExt("exe2");
  // Only the first three characters of "exe2" are used, and the base name is back to the
  // capitalised default.
  EXPECT_EQ(seg.SegFileName(3), "SegData.exe");
  seg.SetSegDir("C:\\Set\\");
  EXPECT_EQ(seg.SegDir(), "c:\\set\\");
  seg.SetSegDir("");
  EXPECT_EQ(seg.SegDir(), "a:\\");
  seg.SetSegSize(100);
  // A segment size of 100 is raised to 16384.
  EXPECT_EQ(seg.SegSize(), 16384);
  seg.SetSegTmpDir("C:\\Windows\\TEMP\\");
  EXPECT_EQ(seg.SegTmpDir(), "c:\\windows\\temp");
  seg.SetSegSource({"x", "y"});
  EXPECT_EQ(seg.SegSource(), (std::vector<std::string>{"x", "y"}));
}

// 100-byte segments split the three small archives so that blocks cross segment boundaries.
TEST(SegCompress, ExpandsASetWhoseBlocksStraddleSegments) {
  SetFixture f;
  const auto written = f.WriteSet(100);
  ASSERT_GT(written.Segments.size(), 10u);
  std::vector<std::pair<int, std::string>> archives;
  // The hook fires while the temporary archive still exists, with the header's sequence and the
  // source template.
  f.seg.OnSegAfterArchive = [&](const TSegArcHeader& h, const std::string& templ) {
    EXPECT_TRUE(fs::FileExists(f.seg.TmpArchivePath()));
    archives.emplace_back(h.Sequence, templ);
  };
  f.seg.SegExpandAll();
  for (int k = 0; k < 3; ++k) {
    const std::string dir = "C:\\DEST" + std::to_string(k) + "\\";
    EXPECT_EQ(f.host.ReadFile(dir + "A" + std::to_string(k) + ".TXT"), TextData(700 + k));
    EXPECT_EQ(f.host.ReadFile(dir + "SUB\\N" + std::to_string(k) + ".BIN"), NoiseData(300, k));
    const TSegArc& arc = f.seg.SegArcList[k];
    EXPECT_EQ(arc.Sequence, k);
    EXPECT_EQ(arc.ArcFlags, k + 1);
    EXPECT_EQ(arc.TemplateDir, dir);
    EXPECT_EQ(arc.Files, (std::vector<std::string>{dir + "A" + std::to_string(k) + ".TXT",
                                                   dir + "SUB\\N" + std::to_string(k) + ".BIN"}));
    EXPECT_EQ(archives[k], std::make_pair(k, dir + "*.*"));
  }
  EXPECT_EQ(f.seg.SegSource(), (std::vector<std::string>{"C:\\DEST0\\*.*", "C:\\DEST1\\*.*", "C:\\DEST2\\*.*"}));
  EXPECT_EQ(f.seg.TargetPath(), "");
  EXPECT_TRUE(f.seg.MakeDirectories);
  EXPECT_TRUE(f.TmpFiles().empty());
  // Each segment is announced before it is opened and after its payload is used up.
  const size_t n = written.Segments.size();
  // Segments 1 to n-1 each give a before and an after event and the last segment adds one more, so
  // 12 segments give 23 events.
  ASSERT_EQ(f.events.size(), 2 * n - 1);
  for (size_t k = 1; k < n; ++k) {
    char name[32];
    std::snprintf(name, sizeof(name), "wuxsetup.%03zu", k);
    EXPECT_EQ(f.events[2 * k - 2], std::string("before ") + name + " " + std::to_string(k));
    EXPECT_EQ(f.events[2 * k - 1], std::string("after ") + name);
  }
  // The UI is pumped at least once per segment.
  EXPECT_GE(f.ui.processMessagesCalls, static_cast<int>(n));
  EXPECT_TRUE(f.ui.Prompts().empty());
}

// Removing entry 0 from the table skips its archive, though its block is still read past in the
// stream.
TEST(SegCompress, DeselectedArchivesAreReadPastAndTheEventsSeeTheTable) {
  SetFixture f;
  f.WriteSet(1000);
  std::vector<std::string> listed;
  f.seg.OnSegBeforeExpand = [&](TSegArcList& list) {
    ASSERT_EQ(list.Count(), 3);
    listed = list[0].Files;
    list.Delete(0);
  };
  // Events are muted while the table is read, and back for the archives.
  int checks = 0;
  f.seg.OnCheckFile = [&](std::string&, TCProcessMode) { ++checks; };
  std::vector<int32_t> progress;
  f.seg.OnSegShowProgress = [&](int32_t p) { progress.push_back(p); };
  f.seg.SegExpandAll();
  EXPECT_EQ(listed, (std::vector<std::string>{"A0.TXT", "SUB\\N0.BIN"}));
  // Two remaining archives with two files each give four checks; reading the table adds none.
  EXPECT_EQ(checks, 4);
  EXPECT_FALSE(fs::FileExists("C:\\DEST0\\A0.TXT"));
  EXPECT_TRUE(fs::FileExists("C:\\DEST1\\A1.TXT"));
  EXPECT_TRUE(fs::FileExists("C:\\DEST2\\SUB\\N2.BIN"));
  EXPECT_EQ(f.seg.SegSource(), (std::vector<std::string>{"C:\\DEST1\\*.*", "C:\\DEST2\\*.*"}));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
}

// One 100000-byte member across 30000-byte segments gives many copy reports that never fall and
// end at 100.
TEST(SegCompress, ArchiveCopyReportsRisingPercentages) {
  SetFixture f;
  SetArchiveSource source;
  source.Template = "C:\\BIG\\x";
  ArchiveMember m;
  m.StoredName = "NOISE.BIN";
  m.Data = NoiseData(100000);
  source.Members.push_back(m);
  SetWriteOptions options;
  options.OutDir = "C:\\SET";
  options.SegmentSize = 30000;
  WriteSegmentedSet({source}, options);
  std::vector<int32_t> progress;
  f.seg.OnSegShowProgress = [&](int32_t p) { progress.push_back(p); };
  f.seg.SegExpandAll();
  EXPECT_GT(progress.size(), 10u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(f.host.ReadFile("C:\\BIG\\NOISE.BIN"), m.Data);
}

// The first disk also carries install.exe and install.cfg: its segment can
// be shorter than the others, and the set still expands whole.
TEST(SegCompress, AShorterFirstSegmentLeavesRoomOnTheFirstDisk) {
  SetFixture f;
  SetArchiveSource source;
  source.Template = "C:\\BIG\\x";
  ArchiveMember m;
  m.StoredName = "NOISE.BIN";
  m.Data = NoiseData(80000);
  source.Members.push_back(m);
  SetWriteOptions options;
  options.OutDir = "C:\\SET";
  options.SegmentSize = 30000;
  // A first segment of 12000 and then 30000 each leaves the remainder to a fourth segment, whose
  // size is not checked.
  options.FirstSegmentSize = 12000;
  const SetWriteResult written = WriteSegmentedSet({source}, options);
  ASSERT_EQ(written.Segments.size(), 4u);
  EXPECT_EQ(fs::FileSize(written.Segments[0]), 12000);
  EXPECT_EQ(fs::FileSize(written.Segments[1]), 30000);
  EXPECT_EQ(fs::FileSize(written.Segments[2]), 30000);
  f.seg.SegExpandAll();
  EXPECT_EQ(f.host.ReadFile("C:\\BIG\\NOISE.BIN"), m.Data);
}

// A header announcing zero archives gives an empty table and no sources.
TEST(SegCompress, EmptySetExpandsNothing) {
  SetFixture f;
  f.WriteLogical(SetHeader(0));
  f.seg.SegExpandAll();
  EXPECT_EQ(f.seg.SegArcList.Count(), 0);
  EXPECT_TRUE(f.seg.SegSource().empty());
}

// Records are 13 bytes: "README.TXT  \0" keeps only the name, the all-blank record becomes "", and
// the 5-byte "SUB\B" at the end is kept though short.
TEST(SegCompress, ListingRecordsLoseTrailingSpacesAndTheLastMayBeShort) {
  SetFixture f;
  const std::string listing = std::string("README.TXT  \0", 13) + std::string("     \0\0\0\0\0\0\0\0", 13) + "SUB\\B";
  const std::string listingArchive = BuiltArchive({{"..\\..\\LIST", listing}, {"EXTRA.TXT", "stays"}}, coLZH5);
  f.WriteLogical(SetHeader(1) + ScanBlock("C:\\D\\t", listingArchive, 13) +
                 ArcBlock(0, BuiltArchive({{"readme.txt", "r"}, {"SUB\\B", "b"}, {"OTHER", "o"}})));
  std::vector<std::string> files;
  f.seg.OnSegBeforeExpand = [&](TSegArcList& list) { files = list[0].Files; };
  f.seg.SegExpandAll();
  EXPECT_EQ(files, (std::vector<std::string>{"README.TXT", "", "SUB\\B"}));
  // README.TXT selects the stored readme.txt, whose stored spelling appears in the path; OTHER is
  // not listed, so it is not expanded.
  EXPECT_EQ(f.seg.SegArcList[0].Files, (std::vector<std::string>{"C:\\D\\readme.txt", "C:\\D\\SUB\\B"}));
  EXPECT_FALSE(fs::FileExists("C:\\D\\OTHER"));
  // The listing file lands in the scratch folder under its bare name and is
  // deleted; further entries of the listing archive stay.
  EXPECT_EQ(f.TmpFiles(), std::vector<std::string>{"EXTRA.TXT"});
}

// A later entry of the listing archive with the listing's bare name does
// not replace it: the listing is the first entry.
TEST(SegCompress, ListingIsTheFirstOfTwoEntriesWithOneBareName) {
  // Each later name has the bare name LIST by folder, case or parent reference; the 4-byte record
  // "A\0\0\0" selects only A.
  for (const char* later : {"SUB\\LIST", "list", "..\\LIST"}) {
    SCOPED_TRACE(later);
    SetFixture f;
    const std::string listingArchive =
        BuiltArchive({{"LIST", std::string("A\0\0\0", 4)}, {later, "NOT THE LISTING"}}, coLZH5);
    f.WriteLogical(SetHeader(1) + ScanBlock("C:\\D\\t", listingArchive, 4) + ArcBlock(0, BuiltArchive({{"A", "a"}})));
    f.seg.SegExpandAll();
    EXPECT_EQ(f.seg.SegArcList[0].Files, std::vector<std::string>{"C:\\D\\A"});
    EXPECT_TRUE(f.TmpFiles().empty());
  }
}

// 400-byte segments; the hook changes segment 2 before each attempt: segment 3's bytes, then no
// file, then the right bytes.
TEST(SegCompress, MissingOrWrongSegmentsAreAskedForAgain) {
  SetFixture f;
  f.WriteSet(400);
  const std::string seg2 = f.host.ReadFile("C:\\SET\\wuxsetup.002");
  const std::string seg3 = f.host.ReadFile("C:\\SET\\wuxsetup.003");
  // Segment 2 holds number 3 at first, then is missing, then right.
  f.host.WriteFile("C:\\SET\\wuxsetup.002", seg3);
  int attempts = 0;
  f.seg.OnSegBefore = [&](TSegMode, const std::string&, uint16_t n) {
    if (n != 2) return;
    ++attempts;
    if (attempts == 2) fs::DeleteFile("C:\\SET\\wuxsetup.002");
    if (attempts == 3) f.host.WriteFile("C:\\SET\\wuxsetup.002", seg2);
  };
  // One "ok" for each of the two retry prompts; the third attempt succeeds.
  f.ui.Queue("ok");
  f.ui.Queue("ok");
  f.seg.SegExpandAll();
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(f.ui.Texts(),
            (std::vector<std::string>{std::string("Incorrect segmented mounted!") + kRetry,
                                      std::string("Unable to locate \"wuxsetup.002\" on this segment!") + kRetry}));
  EXPECT_TRUE(fs::FileExists("C:\\DEST2\\A2.TXT"));

  // Cancel aborts.
  SetFixture g;
  g.ui.Queue("cancel");
  EXPECT_EQ(g.ExpandError(), "(TSegCompress) Operation aborted by user");
  EXPECT_TRUE(g.seg.SegAborted());
  EXPECT_EQ(g.events, std::vector<std::string>{"before wuxsetup.001 1"});
}

// An empty answer to the folder prompt is asked again; the second answer is kept as typed, not
// lowercased.
TEST(SegCompress, FolderPromptAsksUntilAnswered) {
  SetFixture f;
  f.WriteSet(100000);
  f.seg.SegPopUp = true;
  f.seg.SetSegDir("C:\\ELSEWHERE");
  f.ui.Queue("");
  f.ui.Queue("C:\\SET");
  f.seg.SegExpandAll();
  ASSERT_EQ(f.ui.Prompts().size(), 2u);
  EXPECT_EQ(f.ui.Prompts()[0].caption, "Mount Segment #1");
  EXPECT_EQ(f.ui.Prompts()[0].text, "Directory Path:");
  EXPECT_EQ(f.seg.SegDir(), "C:\\SET");  // as typed
  EXPECT_EQ(f.repaints, 1);
  EXPECT_TRUE(fs::FileExists("C:\\DEST0\\A0.TXT"));

  // With pop-ups on, the next expansion prompts again, and a cancelled input aborts it and
  // repaints once more.
  f.ui.Queue(ScriptedUi::kCancelInput);
  EXPECT_EQ(f.ExpandError(), "(TSegCompress) Operation aborted by user");
  EXPECT_EQ(f.repaints, 2);
}

// Each case breaks one field of an otherwise valid stream: replacing the first four bytes of an
// ID, sequence 1 where 0 is expected, a template or record length just outside 1 to 8191, an empty
// listing archive or a 9 MiB listing.
TEST(SegCompress, BrokenSetsAreRejectedWithTheirMessages) {
  const std::string listing = ListingArchive({"A"}, 8);
  const std::string good = BuiltArchive({{"A", "a"}});
  struct Case {
    std::string logical;
    std::string message;
  } cases[] = {
      {"SHdX" + SetHeader(0).substr(4), "(TSegCompress) Invalid Segment Header ID"},
      {SetHeader(1) + "Scax" + ScanBlock("t", listing, 8).substr(4), "(TSegCompress) Invalid Scan ID Header"},
      {SetHeader(1) + ScanBlock("t", listing, 8) + "SArx" + ArcBlock(0, good).substr(4),
       "(TSegCompress) Invalid Archive ID Header"},
      {SetHeader(1) + ScanBlock("t", listing, 8) + ArcBlock(1, good), "(TSegCompress) Invalid Archive sequence number"},
      {SetHeader(1) + ScanBlock(std::string(8192, 't'), listing, 8),
       "(TSegCompress) Template of 8192 bytes is too long (at most 8191)"},
      {SetHeader(1) + ScanBlock("t", listing, 0), "(TSegCompress) Invalid listing record length 0 (1 to 8191)"},
      {SetHeader(1) + ScanBlock("t", listing, 8192), "(TSegCompress) Invalid listing record length 8192 (1 to 8191)"},
      {SetHeader(1) + ScanBlock("t", BuiltArchive({}), 8), "(TSegCompress) Stream open failed"},
      {SetHeader(1) + ScanBlock("t", BuiltArchive({{"L", std::string(9 << 20, ' ')}}, coLZH5), 8),
       "(TSegCompress) Listing file too large"},
  };
  for (const auto& k : cases) {
    SetFixture f;
    f.WriteLogical(k.logical);
    EXPECT_EQ(f.ExpandError(), k.message);
    // Every failure leaves the scratch folder empty.
    EXPECT_TRUE(f.TmpFiles().empty());
  }
  SetFixture f;
  f.WriteLogical(SetHeader(1) + ScanBlock("t", listing, 8));
  std::string scan = f.host.ReadFile("C:\\SET\\wuxsetup.001");
  // The reported size varies, so only the message up to its minus sign is compared.
  scan[8 + 21 + 13 + 3] = '\x80';  // ListingSize below 0
  f.host.WriteFile("C:\\SET\\wuxsetup.001", scan);
  EXPECT_EQ(f.ExpandError().substr(0, 37), "(TSegCompress) Invalid listing size -");
}

TEST(SegCompress, SegmentAndScratchFailuresRaiseTheirMessages) {
  SetFixture f;
  // A segment whose content is not a segment fails at once, without asking for another disk.
  f.host.WriteFile("C:\\SET\\wuxsetup.001", "NOTASEGMENT");
  EXPECT_EQ(f.ExpandError(), "(TSegCompress) Stream open failed");
  EXPECT_TRUE(f.ui.Prompts().empty());

  // The nested try checks the text and rethrows so that EXPECT_THROW still sees the type.
  MemoryStream bad(std::vector<uint8_t>{'S', 'S', 'e', 'x', 0, 0, 1, 0});
  EXPECT_THROW(
      try { f.seg.ReadSegID(bad); } catch (const ESegError& e) {
        EXPECT_STREQ(e.what(), "(TSegCompress) Invalid Segment ID Header");
        throw;
      },
      ESegError);

  SetFixture g;
  g.WriteSet(100000);
  // A folder at the temporary archive's path stops it from being opened.
  fs::ForceDirectories("C:\\TMP\\wuxsetup.$A$");
  EXPECT_EQ(g.ExpandError(), "(TSegCompress) Stream open failed");

#ifndef _WIN32  // Windows refuses to cut a file that a reader keeps from writers
  // A segment that shrinks while it is read.
  SetFixture h;
  h.WriteSet(3000);
  const std::string seg1 = h.host.Host("C:\\SET\\wuxsetup.001");
  // Host maps the virtual path to the real one; segment 1 is cut to 100 bytes at the first UI
  // pump, while it is being read.
  h.ui.onProcessMessages = [&] { ASSERT_EQ(::truncate(seg1.c_str(), 100), 0); };
  EXPECT_EQ(h.ExpandError(), "(TSegCompress) Stream read failed");
#endif
}

// A scratch folder that cannot be made fails before any segment is asked for.
TEST(SegCompress, ScratchFolderThatCannotBeMadeFailsFirst) {
  // C:\FILE is a plain file, so neither it nor a folder under it can be made, and the host has no
  // Q: drive; messages show the lowercased path.
  const struct {
    const char* folder;
    const char* message;
  } cases[] = {
      {"C:\\FILE", "(TSegCompress) Unable to create directory c:\\file"},
      {"C:\\FILE\\TMP", "(TSegCompress) Unable to create directory c:\\file\\tmp"},
      {"Q:\\TMP", "(TSegCompress) Unable to create directory q:\\tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    SetFixture f;
    f.WriteSet(100000);
    f.host.WriteFile("C:\\FILE", "a file where the folder should be");
    f.seg.SetSegTmpDir(c.folder);
    EXPECT_EQ(f.ExpandError(), c.message);
    // The failure comes before any segment is announced or prompted for.
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(f.ui.Prompts().empty());
  }
}

// A wrong key raises the container's EInvalidKey unchanged rather than an ESegError; the right key
// then expands.
TEST(SegCompress, LockedSetsNeedTheKeyAndContainerErrorsPassThrough) {
  SetFixture f;
  f.WriteSet(5000, 4242);
  f.seg.Key = 1;
  EXPECT_THROW(f.seg.SegExpandAll(), EInvalidKey);
  f.seg.Key = 4242;
  f.seg.SegExpandAll();
  EXPECT_EQ(f.host.ReadFile("C:\\DEST1\\A1.TXT"), TextData(701));
}

// After one whole expansion, every prefix of the single segment, from empty to one byte short,
// must fail with an Exception.
TEST(SegCompress, EveryTruncationOfASetEndsCleanly) {
  SetFixture f;
  const std::string listing = ListingArchive({"A.TXT", "B"}, 6);
  f.WriteLogical(SetHeader(2) + ScanBlock("C:\\X\\t", listing, 6) + ScanBlock("C:\\Y\\t", listing, 6) +
                 ArcBlock(0, BuiltArchive({{"A.TXT", TextData(200)}, {"B", ""}})) +
                 ArcBlock(1, BuiltArchive({{"A.TXT", NoiseData(50)}}, coLZH)));
  const std::string whole = f.host.ReadFile("C:\\SET\\wuxsetup.001");
  f.seg.SegExpandAll();
  EXPECT_EQ(f.host.ReadFile("C:\\Y\\A.TXT"), NoiseData(50));
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    f.host.WriteFile("C:\\SET\\wuxsetup.001", whole.substr(0, cut));
    // A cancel is queued each time, so a prompt for a missing segment aborts.
    f.ui.Queue("cancel");
    EXPECT_THROW(f.seg.SegExpandAll(), Exception) << cut;
  }
}

}  // namespace
}  // namespace wux::test
