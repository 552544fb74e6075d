// Every decoder ends on its input cut at every position of a small valid
// stream: the LZH decoders still fill DestSize (from the zero bits after the
// end) or, for LZH5, reject a table; RLE stops at the end of its input.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codec_test_support.h"
#include "codecs/codec_errors.h"

namespace wux::test {
namespace {

using M = TCompressionMethod;

struct Case {
  M method;
  int32_t longestMatch;
};

class EveryCut : public ::testing::TestWithParam<Case> {};

TEST_P(EveryCut, DecoderEndsWithinItsBounds) {
  const auto [method, longestMatch] = GetParam();
  const Bytes original = MixedData(3000);
  const Bytes packed = Encode(method, original);
  const auto destSize = static_cast<int32_t>(original.size());
  for (size_t keep = 0; keep <= packed.size(); ++keep) {
    const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep));
    Bytes out;
    try {
      out = Decode(method, cut, destSize);
    } catch (const ELZHBadDecodeTable&) {
      ASSERT_EQ(method, M::coLZH5) << keep;
      ASSERT_LT(keep, packed.size());
      continue;
    }
    if (method == M::coRLE) {
      // A cut stream decodes to a prefix of the original; an escape byte
      // cut from its count stands for itself.
      ASSERT_LE(out.size(), original.size() + 1) << keep;
      const size_t sure = out.empty() || out.back() != 0x94 ? out.size() : out.size() - 1;
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sure), original.begin())) << keep;
    } else {
      ASSERT_GE(out.size(), original.size()) << keep;
      ASSERT_LE(out.size(), original.size() + static_cast<size_t>(longestMatch) - 1) << keep;
    }
    if (keep == packed.size()) {
      EXPECT_EQ(out, original);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decoders, EveryCut, ::testing::Values(Case{M::coLZH5, 256}, Case{M::coLZH, 60}, Case{M::coRLE, 1}),
    [](const auto& param) {
      return std::string(param.param.method == M::coLZH5 ? "LZH5" : param.param.method == M::coLZH ? "LZH" : "RLE");
    });

}  // namespace
}  // namespace wux::test
