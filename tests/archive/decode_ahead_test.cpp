// Decoding entries ahead of their turn on several threads changes nothing
// the expansion does: the same events in the same order, the same files with
// the same bytes, dates and attributes, the same error where one ends it;
// also when a progress handler stops an entry, at whichever report it does.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

#include "archive/compress.h"
#include "archive_fixtures.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

using enum TCompressionMethod;

// What one expansion did: its events in order, the files it left (bytes,
// attributes, date) and how it ended.
struct Outcome {
  std::vector<std::string> events;
  std::map<std::string, std::string> files;
  std::string ended = "whole";

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "ended: " << o.ended << "\nevents:";
  for (const std::string& e : o.events) *os << " [" << e << "]";
  *os << "\nfiles:";
  for (const auto& [name, what] : o.files) *os << " " << name << " (" << what.size() << " characters)";
}

// The archive expanded into C:\OUT by a component with `threads` threads;
// setup binds the handlers, which record into events.
Outcome Expand(const std::string& archive, int threads,
               const std::function<void(TCompress&, std::vector<std::string>&)>& setup,
               std::vector<std::string>* selection = nullptr) {
  TempHost host;
  host.WriteFile("C:\\a.kp", archive);
  TCompress c;
  c.SetTargetPath("C:\\OUT");
  c.MakeDirectories = true;
  c.Threads = threads;
  Outcome out;
  setup(c, out.events);
  try {
    c.ExpandArchive("C:\\a.kp", selection);
  } catch (const std::exception& e) {
    out.ended = e.what();
  }
  if (selection) out.events.insert(out.events.end(), selection->begin(), selection->end());
  for (const std::string& file : fs::FilesInTree("C:\\OUT")) {
    FileStream in(file, fmOpenRead);
    // (A file whose entry failed keeps the time it was written at.)
    const bool dated = in.GetDosDateTime() == 0x5A210000;
    out.files[file] =
        host.ReadFile(file) + " attr " + std::to_string(fs::FileGetAttr(file)) + (dated ? " dated" : " written");
  }
  return out;
}

// Files of every kind of size, the largest beyond what is decoded ahead.
std::vector<std::pair<std::string, std::string>> Files(int count) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < count; ++i) {
    const size_t size = i % 7 == 0 ? 20000 + 3000 * static_cast<size_t>(i) : 50 + 97 * static_cast<size_t>(i);
    files.emplace_back("F" + std::to_string(i) + (i % 5 ? ".TXT" : "\\SUB.BIN"),
                       i % 3 ? TextData(size) : NoiseData(size, static_cast<uint32_t>(i)));
  }
  files.emplace_back("LARGE.TXT", TextData(AheadDecoder::kLargestEntry + 1000));
  return files;
}

// The archive with some bytes of the named entry's data changed.
std::string Damaged(std::string archive, const std::string& name) {
  TempHost host;
  host.WriteFile("C:\\a.kp", archive);
  std::vector<ListedEntry> entries;
  TCompress().ListArchive("C:\\a.kp", entries);
  for (const ListedEntry& e : entries) {
    if (e.Name != name) continue;
    const size_t data = static_cast<size_t>(e.Info.HeaderPosition) + TEntryHeader::kSize + name.size();
    for (size_t i = 0; i < 8; ++i) archive[data + static_cast<size_t>(e.Info.CompressedSize) / 2 + i] ^= 0x5A;
  }
  return archive;
}

// The archive cut short in the middle of the named entry's data.
std::string CutInside(const std::string& archive, const std::string& name) {
  TempHost host;
  host.WriteFile("C:\\a.kp", archive);
  std::vector<ListedEntry> entries;
  TCompress().ListArchive("C:\\a.kp", entries);
  for (const ListedEntry& e : entries)
    if (e.Name == name)
      return archive.substr(0, static_cast<size_t>(e.Info.HeaderPosition) + TEntryHeader::kSize + name.size() +
                                   static_cast<size_t>(e.Info.CompressedSize) / 2);
  return archive;
}

void RecordAll(TCompress& c, std::vector<std::string>& events) {
  c.OnCheckFile = [&events](std::string& target, TCProcessMode) { events.push_back("check " + target); };
  c.OnShowProgress = [&events](int32_t& percent) { events.push_back("progress " + std::to_string(percent)); };
}

TEST(DecodeAhead, ExpandsAsEntriesInTurnDo) {
  const std::string lh5 = BuiltArchive(Files(40), coLZH5);
  const std::string lh1 = BuiltArchive(Files(12), coLZH);
  const std::string rle = BuiltArchive(Files(12), coRLE);
  struct Case {
    const char* name;
    std::string archive;
    std::function<void(TCompress&, std::vector<std::string>&)> setup;
  };
  const std::vector<Case> cases = {
      {"LZH5", lh5, RecordAll},
      {"LZH adaptive", lh1, RecordAll},
      {"RLE", rle, RecordAll},
      {"without handlers", lh5, [](TCompress&, std::vector<std::string>&) {}},
      {"a damaged entry", Damaged(lh5, "F17.TXT"), RecordAll},
      {"a damaged large entry", Damaged(lh5, "LARGE.TXT"), RecordAll},
      // Small entries are read a batch at a time: the cut one ends the
      // expansion where it would in turn, after every entry before it.
      {"cut short inside a small entry", CutInside(lh5, "F22.TXT"), RecordAll},
      {"the wrong key", BuiltArchive(Files(6), coLZH5, 4711),
       [](TCompress& c, std::vector<std::string>& events) {
         RecordAll(c, events);
         c.Key = 4712;
       }},
      {"entries skipped and the rest stopped", lh5,
       [](TCompress& c, std::vector<std::string>& events) {
         RecordAll(c, events);
         c.OnCheckFile = [&events, n = 0](std::string& target, TCProcessMode) mutable {
           events.push_back("check " + target);
           if (++n % 3 == 0) target.clear();
           if (n == 31) target = "*";
         };
       }},
      {"a handler that answers other numbers", lh5,
       [](TCompress& c, std::vector<std::string>& events) {
         RecordAll(c, events);
         c.OnShowProgress = [&events](int32_t& percent) {
           events.push_back("progress " + std::to_string(percent));
           percent = 50;
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome inTurn = Expand(c.archive, 1, c.setup);
    ASSERT_FALSE(inTurn.events.empty() && inTurn.files.empty());
    EXPECT_EQ(Expand(c.archive, 4, c.setup), inTurn);
    EXPECT_EQ(Expand(c.archive, 2, c.setup), inTurn);
  }
  // A selection of entries.
  std::vector<std::string> some = {"f3.txt", "F7\\SUB.BIN"}, same = some;
  const Outcome inTurn = Expand(lh5, 1, RecordAll, &some);
  EXPECT_EQ(inTurn.files.size(), 1u) << "F7 is F7.TXT";
  EXPECT_EQ(Expand(lh5, 4, RecordAll, &same), inTurn);
}

// A progress handler that answers -1 stops the entry being decoded: the
// entry ends as it would in turn, whichever report it was.
TEST(DecodeAhead, AStopAtAnyProgressReportEndsAsInTurn) {
  const std::string archive = BuiltArchive(Files(14), coLZH5);
  std::vector<std::string> all;
  Expand(archive, 1, [&](TCompress& c, std::vector<std::string>&) {
    c.OnShowProgress = [&all](int32_t& percent) { all.push_back(std::to_string(percent)); };
  });
  ASSERT_GT(all.size(), 8u);  // one or more for each entry that is not stored
  for (size_t stop = 0; stop < all.size(); ++stop) {
    SCOPED_TRACE(stop);
    const auto stopAt = [stop](TCompress& c, std::vector<std::string>& events) {
      RecordAll(c, events);
      c.OnShowProgress = [&events, stop, n = size_t{0}](int32_t& percent) mutable {
        events.push_back("progress " + std::to_string(percent));
        if (n++ == stop) percent = -1;
      };
    };
    const Outcome inTurn = Expand(archive, 1, stopAt);
    EXPECT_EQ(Expand(archive, 3, stopAt), inTurn);
  }
}

}  // namespace
}  // namespace wux::test
