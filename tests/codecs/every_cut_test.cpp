// Every decoder ends on its input cut at every position of a small valid
// stream: the LZH decoders still write exactly DestSize bytes (from the zero
// bits after the end) and report that they needed input past the end, or,
// for LZH5, reject a table; RLE stops at the end of its input.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codec_test_support.h"
#include "codecs/codec_errors.h"

namespace wux::test {
namespace {

using M = TCompressionMethod;

class EveryCut : public ::testing::TestWithParam<M> {};

TEST_P(EveryCut, DecoderEndsWithinItsBoundsAndSeesTheCut) {
  const M method = GetParam();
  const Bytes original = MixedData(3000);
  const Bytes packed = Encode(method, original);
  const auto destSize = static_cast<int32_t>(original.size());
  for (size_t keep = 0; keep <= packed.size(); ++keep) {
    const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep));
    RunResult run;
    try {
      run = RunCodec(method, cut, true, destSize);
    } catch (const ELZHBadDecodeTable&) {
      ASSERT_EQ(method, M::coLZH5) << keep;
      ASSERT_LT(keep, packed.size());
      continue;
    }
    const Bytes& out = run.output;
    ASSERT_EQ(run.use.Available, static_cast<int64_t>(keep));
    if (method == M::coRLE) {
      // A cut stream decodes to a prefix of the original; an escape byte
      // cut from its count stands for itself, and only then was a byte
      // missing.
      ASSERT_LE(out.size(), original.size() + 1) << keep;
      const bool escapeCut = !cut.empty() && run.use.ReadPastEnd() == 1;
      const size_t sure = escapeCut ? out.size() - 1 : out.size();
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sure), original.begin())) << keep;
      ASSERT_EQ(run.use.Consumed, static_cast<int64_t>(keep) + (escapeCut ? 1 : 0)) << keep;
    } else {
      ASSERT_EQ(out.size(), original.size()) << keep;
      // Bits of the missing bytes were needed: the cut never goes unseen.
      if (keep < packed.size()) {
        ASSERT_GE(run.use.ReadPastEnd(), 1) << keep;
      }
    }
    if (keep == packed.size()) {
      EXPECT_EQ(out, original);
      EXPECT_EQ(run.use.Consumed, static_cast<int64_t>(packed.size()));
      EXPECT_EQ(run.use.LeftOver(), 0);
      EXPECT_EQ(run.use.OutputCut, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Decoders, EveryCut, ::testing::Values(M::coLZH5, M::coLZH, M::coRLE), [](const auto& param) {
  return std::string(param.param == M::coLZH5 ? "LZH5" : param.param == M::coLZH ? "LZH" : "RLE");
});

}  // namespace
}  // namespace wux::test
