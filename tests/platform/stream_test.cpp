/*
 * Checks that MemoryStream reads, writes and seeks by position, and that CopyFrom copies exactly
 * the count asked for, throwing EReadError when the source runs short.
 */
#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "platform/stream.h"

namespace wux::test {
namespace {

TEST(MemoryStream, ReadsWritesAndSeeks) {
  MemoryStream s;
  s.WriteBuffer("hello world", 11);
  EXPECT_EQ(s.Size(), 11);
  s.SetPosition(6);
  char buf[8] = {};
  // Position 6 of 11 bytes leaves 5, so Read returns 5 rather than 8; the zeroed rest of buf ends
  // the string.
  EXPECT_EQ(s.Read(buf, 8), 5);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(s.Read(buf, 8), 0);
  s.SetPosition(9);
  EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
  s.Seek(-5, SeekOrigin::End);
  s.WriteBuffer("WORLD!", 6);
  EXPECT_EQ(std::string(s.Data().begin(), s.Data().end()), "hello WORLD!");
}

TEST(Stream, CopyFromCopiesExactlyTheCountAcrossChunks) {
  std::vector<uint8_t> data(20000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  MemoryStream source(data);
  source.SetPosition(100);
  MemoryStream dest;
  EXPECT_EQ(dest.CopyFrom(source, 17000), 17000);
  EXPECT_EQ(dest.Data(), std::vector<uint8_t>(data.begin() + 100, data.begin() + 17100));
  // The source now stands at 17100 of 20000, leaving 2900 bytes, fewer than the 5000 asked for.
  EXPECT_THROW(dest.CopyFrom(source, 5000), EReadError);
}

}  // namespace
}  // namespace wux::test
