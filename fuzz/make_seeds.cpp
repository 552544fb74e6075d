// Writes the seed corpora of the fuzz targets, made by our own encoders,
// archive writer and set writer: make_seeds OUTDIR fills OUTDIR/<target>/.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/set_writer.h"
#include "codecs/codec_driver.h"
#include "platform/file_system.h"
#include "platform/stream.h"
#include "platform/temp_folder.h"

namespace {

namespace stdfs = std::filesystem;
using wux::TCompressionMethod;
using Bytes = std::vector<uint8_t>;

// One folder per fuzz target, created with any missing parents. Each Add writes the next file,
// seed-1, seed-2 and so on. The counter is incremented before use, so numbering starts at 1. Files
// are opened in binary mode, so bytes such as NUL and CR are written unchanged.
class Corpus {
public:
  Corpus(const std::string& root, const std::string& target) : dir_(root + "/" + target) {
    stdfs::create_directories(dir_);
  }
  void Add(const std::string& bytes) {
    std::ofstream(dir_ + "/seed-" + std::to_string(++count_), std::ios::binary) << bytes;
  }

private:
  std::string dir_;
  int count_ = 0;
};

// Repeats the 78-character sentence until the string is long enough, then cuts it. Text(100) is
// one whole sentence plus the first 22 characters of the next, and Text(0) is empty.
std::string Text(size_t size) {
  static const std::string words = "the quick brown fox jumps over the lazy dog; setup copies files into folders. ";
  std::string s;
  while (s.size() < size) s += words;
  s.resize(size);
  return s;
}

// A fixed seed gives the same bytes on every run, which keeps the corpora reproducible. Only the
// low byte of each 32-bit draw is kept.
std::string Noise(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(random() & 0xFF);
  return s;
}

std::string Runs(size_t size) {
  std::string s;
  // Run i is 1 + (i*7 % 300) copies of the i%5-th byte of the literal. That gives 1 'a', 8 'b', 15
  // bytes of 0x94, 22 NULs and 29 'z' before the cycle repeats. The embedded NUL is reachable
  // because the literal's array holds every byte.
  for (size_t i = 0; s.size() < size; ++i) s.append(1 + i * 7 % 300, static_cast<char>("ab\x94\0z"[i % 5]));
  s.resize(size);
  return s;
}

// Encodes the whole of plain with the given method and returns the bytes collected in the output
// stream. The checksum written into sum is not used.
std::string Encode(TCompressionMethod method, const std::string& plain) {
  wux::MemoryStream in(Bytes(plain.begin(), plain.end()));
  wux::MemoryStream out;
  wux::CodecSettings settings;
  settings.Reserve = -(1 << 30);
  int32_t sum = 0;
  wux::ProcessStream(settings, out, in, static_cast<int32_t>(plain.size()), 0, method, sum, false, false);
  return std::string(out.Data().begin(), out.Data().end());
}

// Each seed is the plain length as three little-endian bytes followed by the encoded stream.
// Text(5000) starts 0x88 0x13 0x00. The largest plain, 42000 bytes, fits easily in three bytes.
void CodecSeeds(const std::string& root, const std::string& target, TCompressionMethod method) {
  Corpus corpus(root, target);
  for (const std::string& plain : {std::string(), std::string("A"), Text(100), Text(5000), Noise(600, 1), Runs(3000),
                                   Text(40000) + Noise(2000, 2)}) {
    const auto n = static_cast<uint32_t>(plain.size());
    std::string seed{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16)};
    corpus.Add(seed + Encode(method, plain));
  }
}

// The date and attributes are fixed, so archives come out byte-for-byte the same on each run. The
// method stays empty unless one is passed.
wux::ArchiveMember Member(const std::string& name, const std::string& data,
                          std::optional<TCompressionMethod> method = std::nullopt) {
  wux::ArchiveMember m;
  m.StoredName = name;
  m.Data = data;
  m.FileDate = 0x5A210000;
  m.Attributes = 0x20;
  m.Method = method;
  return m;
}

std::string Archive(std::vector<wux::ArchiveMember> members, TCompressionMethod method, int32_t key = 0) {
  wux::MemoryStream out;
  wux::ArchiveWriteOptions options;
  options.Method = method;
  options.Key = key;
  wux::WriteArchive(out, std::move(members), options);
  return std::string(out.Data().begin(), out.Data().end());
}

// Covers an empty archive, an empty member, nested backslash names, and members that name their
// own method. The last archive also uses key 0x2A.
void ArchiveSeeds(const std::string& root) {
  using enum TCompressionMethod;
  Corpus corpus(root, "archive");
  corpus.Add(Archive({}, coLZH5));
  corpus.Add(Archive({Member("README.TXT", Text(700)), Member("EMPTY", "")}, coLZH5));
  corpus.Add(Archive({Member("SUB\\DEEP\\A.TXT", Text(300)), Member("B.BIN", Noise(200, 3))}, coLZH));
  corpus.Add(Archive({Member("R.DAT", Runs(900)), Member("T.TXT", Text(90), coNone)}, coRLE));
  corpus.Add(Archive(
      {Member("L1.TXT", Text(400), coLZH5), Member("L2.TXT", Text(400), coLZH), Member("L3.TXT", Runs(400), coRLE)},
      coLZH5, 0x2A));
}

// One seed of the segments target: the count less one, the sizes of all
// segments but the last, then the segments' bytes.
std::string SegmentSeed(const std::vector<std::string>& segments) {
  // The first byte is the count less one. Every segment except the last gets its size as two
  // little-endian bytes, because the last one takes the rest of the seed.
  std::string seed(1, static_cast<char>(segments.size() - 1));
  for (size_t i = 0; i + 1 < segments.size(); ++i) {
    seed += static_cast<char>(segments[i].size());
    seed += static_cast<char>(segments[i].size() >> 8);
  }
  for (const std::string& s : segments) seed += s;
  return seed;
}

// Writes the set to C:\SET, the folder the segments fuzzer also uses, and reads each segment back.
// The four-segment limit matches what one count byte modulo 4 can name. The throw reaches main,
// which exits with 1.
void SetSeed(Corpus& corpus, const std::vector<wux::SetArchiveSource>& archives, int64_t segmentSize,
             TCompressionMethod method, int32_t key = 0) {
  wux::TempHost host;
  wux::SetWriteOptions options;
  options.OutDir = "C:\\SET";
  options.SegmentSize = segmentSize;
  options.Method = method;
  options.Key = key;
  wux::fs::ForceDirectories(options.OutDir);
  std::vector<std::string> segments;
  for (const std::string& path : wux::WriteSegmentedSet(archives, options).Segments)
    segments.push_back(host.ReadFile(path));
  if (segments.size() > 4) throw std::runtime_error("a seed set must have at most four segments");
  corpus.Add(SegmentSeed(segments));
}

void SegmentSeeds(const std::string& root) {
  using enum TCompressionMethod;
  Corpus corpus(root, "segments");
  wux::SetArchiveSource one{"C:\\DEMO\\*.*", 0, {Member("README.TXT", Text(500)), Member("license.txt", Text(200))}};
  wux::SetArchiveSource two{"C:\\DEMO\\SUB\\*.*", 1, {Member("DATA.BIN", Noise(300, 4)), Member("E", "")}};
  // The cases are an empty set, one archive in one large segment, two archives split over small
  // segments, and an RLE set with key 0x2A, the key the segments fuzzer sets.
  SetSeed(corpus, {}, 1000, coLZH5);
  SetSeed(corpus, {one}, 100000, coLZH5);
  SetSeed(corpus, {one, two}, 400, coLZH5);
  SetSeed(corpus, {one, two}, 700, coLZH);
  SetSeed(corpus, {two}, 300, coRLE, 0x2A);
}

// Each seed is a configuration text followed by NUL-separated words. The cases include mixed-case
// duplicate sections ([a] and [A]), bare CR line ends, a quoted value, a line with no '=', and a
// seed ending in NUL.
void IniSeeds(const std::string& root) {
  Corpus corpus(root, "ini");
  const std::string cfg =
      "[Setup - Main]\r\nInstall Disks=2\r\nInstall Dir=Demo\r\nLaunch=<INSTALLDIR>DEMO.EXE\r\nFolder=Demo\r\n"
      "Add to Program Files=1\r\nDither From=$FF0000\r\nHeader=\"Demo Setup\"\r\n"
      "[Directories]\r\nDir0=<INSTALLDIR>~\r\nDir1=<SUB1>~DATA\r\nDir2=<WINDOWS>~\r\n"
      "[Files]\r\nFile0=README.TXT~<INSTALLDIR>\r\nFile1=DATA.BIN~<SUB1>\r\n"
      "[Files - OverWrite]\r\nFile #1=1\r\n[Desktop]\r\nD0=Demo~<INSTALLDIR>DEMO.EXE~X~X~<INSTALLDIR>DEMO.ICO\r\n"
      "[INI - Setup]\r\nI0=Paths~Data~<SUB1>\r\n[WorkStation]\r\nW0=README.TXT~<INSTALLDIR>\r\n";
  corpus.Add(cfg + std::string(1, '\0') + "Files" + '\0' + "File2" + '\0' + "NEW.TXT~<INSTALLDIR>");
  corpus.Add(cfg + std::string(1, '\0') + "Setup - Main" + '\0' + "folder" + '\0' + "Other");
  corpus.Add(std::string("; comment\n[a]\nk = 'quoted' \n[A]\nk=second\r[b]\rx\n") + '\0' + "b" + '\0' + "y" + '\0' +
             "1");
  corpus.Add(std::string("[UNINS]\r\nC:\\Program Files\\Demo\\*.*=\r\n[Name]\r\nName=Demo\r\n") + '\0' + "UNINS" +
             '\0' + "C:\\x" + '\0');
}

// Each string becomes one seed. They include placeholders with and without tildes, parent
// references, a colon inside a name, the device name CON, and an entry with no tilde.
void EntrySeeds(const std::string& root) {
  Corpus corpus(root, "entries");
  for (const char* e : {"<INSTALLDIR>~", "<SUB1>~DATA\\MORE", "<ALT2>~..\\..\\x", "<WINDOWS_SYSTEM>~",
                        "C:\\SRC\\README.TXT~<INSTALLDIR>~X", "Demo~<INSTALLDIR>DEMO.EXE~X~~<INSTALLDIR>DEMO.ICO",
                        "Paths~Data~<SUB1>", "NOTILDE", "a:b\\c~<PROGRAMFILES>~", "dir\\CON.txt", "sub\\..\\..\\x"})
    corpus.Add(e);
}

}  // namespace

// Returns 2 on a wrong argument count and 1 on any exception. Targets are written in order, so a
// failure leaves the earlier corpora on disk.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds OUTDIR\n";
    return 2;
  }
  const std::string root = argv[1];
  try {
    CodecSeeds(root, "lh5", TCompressionMethod::coLZH5);
    CodecSeeds(root, "lh1", TCompressionMethod::coLZH);
    CodecSeeds(root, "rle", TCompressionMethod::coRLE);
    ArchiveSeeds(root);
    SegmentSeeds(root);
    IniSeeds(root);
    EntrySeeds(root);
  } catch (const std::exception& e) {
    std::cerr << "make_seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
