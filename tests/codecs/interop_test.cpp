// Interoperability with standard LHA tools: Debian's lhasa extracts our
// -lh5- and -lh1- streams, and -lh5- data compressed by jlha decodes here,
// consumed to its last byte.

#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "platform/process.h"
#include "platform/temp_folder.h"
#include "support/host_files.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

Bytes Sample() {
  Bytes data = MixedData(150000);
  const Bytes runs(5000, 'r');
  data.insert(data.end(), runs.begin(), runs.end());
  return data;
}

// Wraps our encoded stream in a level-0 LHA archive, has lhasa extract it quietly in the temporary
// folder, and requires exit code 0 and an extracted file equal to the original; when lhasa is not
// on the search path the test is skipped instead.
void ExpectLhasaExtracts(TCompressionMethod method, const std::string& lhaMethod, const Bytes& original) {
  const auto lhasa = FindProgram("lhasa", ProgramSearchPath());
  if (!lhasa) GTEST_SKIP() << "lhasa is not installed (Debian package lhasa)";
  TempFolder folder("codec-interop");
  const std::string name = "sample.bin";
  // The archive header takes the method name and the original bytes as well as the packed stream,
  // so lhasa sees the sizes it needs to extract.
  WriteHostFile(folder.HostPath() + "/sample.lzh", WrapLhaLevel0(lhaMethod, Encode(method, original), original, name));
  const ProgramResult lhasaRun = RunProgram({*lhasa, "xq", "sample.lzh"}, {.workingDirectory = folder.HostPath()});
  ASSERT_EQ(lhasaRun.exitCode, 0) << lhasaRun.errors;
  EXPECT_EQ(ReadHostBytes(folder.HostPath() + "/" + name), original);
}

TEST(LhaInterop, LhasaExtractsOurLh5Streams) {
  ExpectLhasaExtracts(TCompressionMethod::coLZH5, "-lh5-", Sample());
  // A single byte checks the smallest stream the encoder writes, besides the long sample.
  ExpectLhasaExtracts(TCompressionMethod::coLZH5, "-lh5-", Bytes{'A'});
}

TEST(LhaInterop, LhasaExtractsOurLh1Streams) {
  ExpectLhasaExtracts(TCompressionMethod::coLZH, "-lh1-", Sample());
  // Leading spaces are coded as a match into the window pre-filled with spaces, so this passes
  // only if lhasa pre-fills its window the same way.
  ExpectLhasaExtracts(TCompressionMethod::coLZH, "-lh1-", ToBytes("          leading spaces"));
}

TEST(LhaInterop, Lh5FromJlhaDecodes) {
  const auto jlha = FindProgram("jlha", ProgramSearchPath());
  if (!jlha) GTEST_SKIP() << "jlha is not installed (Debian package jlha-utils)";
  TempFolder folder("codec-interop");
  const Bytes original = Sample();
  WriteHostFile(folder.HostPath() + "/sample.bin", original);
  // c: create, 0: header level 0, o5: -lh5-, q: quiet.
  const ProgramResult jlhaRun =
      RunProgram({*jlha, "c0o5q", "sample.lzh", "sample.bin"}, {.workingDirectory = folder.HostPath()});
  ASSERT_EQ(jlhaRun.exitCode, 0) << jlhaRun.errors;
  // The unwrapped member pairs the packed stream (first) with the original size from the header
  // (second).
  const auto member = UnwrapLhaLevel0(ReadHostBytes(folder.HostPath() + "/sample.lzh"));
  ASSERT_TRUE(member.has_value());
  const Bytes archive = ReadHostBytes(folder.HostPath() + "/sample.lzh");
  // In a level-0 header, bytes 2 to 6 hold the method name, so this confirms jlha really wrote
  // -lh5- data.
  ASSERT_EQ(std::string(archive.begin() + 2, archive.begin() + 7), "-lh5-");
  EXPECT_EQ(member->second, static_cast<int32_t>(original.size()));
  const RunResult run = RunCodec(TCompressionMethod::coLZH5, member->first, true, member->second);
  EXPECT_EQ(run.output, original);
  // Its stream ends on the byte of its last bit, as ours do.
  EXPECT_EQ(run.use.Consumed, static_cast<int64_t>(member->first.size()));
}

}  // namespace
}  // namespace wux::test
