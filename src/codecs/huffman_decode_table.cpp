#include "codecs/huffman_decode_table.h"

namespace wux::codecs {

int SortByCodeWord(const uint8_t* lengths, int symbolCount, uint16_t* sorted) {
  constexpr int kMaxLength = 16;
  uint32_t count[kMaxLength + 1] = {};
  for (int s = 0; s < symbolCount; ++s) ++count[lengths[s]];
  uint32_t total = 0;
  for (int len = 1; len <= kMaxLength; ++len) total += count[len] << (kMaxLength - len);
  if (total == 0) return 0;
  // Exactly the whole code space: a sum above it is an over-full code whose
  // words would overlap.
  if (total != 1u << kMaxLength) throw ELZHBadDecodeTable(kBadDecodeTableMessage);
  uint32_t next[kMaxLength + 1];
  next[1] = 0;
  for (int len = 1; len < kMaxLength; ++len) next[len + 1] = next[len] + count[len];
  for (int s = 0; s < symbolCount; ++s)
    if (lengths[s] != 0) sorted[next[lengths[s]]++] = static_cast<uint16_t>(s);
  return static_cast<int>(next[kMaxLength]);
}

}  // namespace wux::codecs
