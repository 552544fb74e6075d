#include "codecs/huffman_decode_table.h"

#include <cstring>

namespace wux::codecs {
namespace {

// Calls visit(s) for every symbol s whose length is not 0. A short block
// uses few of the 510 character/length symbols, so eight lengths that are
// all 0 are passed over at once.
template <class Visit>
void ForEachUsed(const uint8_t* lengths, int symbolCount, Visit visit) {
  int s = 0;
  for (; s + 8 <= symbolCount; s += 8) {
    uint64_t eight;
    std::memcpy(&eight, lengths + s, sizeof eight);
    if (eight == 0) continue;
    for (int k = s; k < s + 8; ++k)
      if (lengths[k] != 0) visit(k);
  }
  for (; s < symbolCount; ++s)
    if (lengths[s] != 0) visit(s);
}

}  // namespace

int SortByCodeWord(const uint8_t* lengths, int symbolCount, uint16_t* sorted) {
  constexpr int kMaxLength = 16;
  uint32_t count[kMaxLength + 1] = {};
  ForEachUsed(lengths, symbolCount, [&](int s) { ++count[lengths[s]]; });
  uint32_t total = 0;
  for (int len = 1; len <= kMaxLength; ++len) total += count[len] << (kMaxLength - len);
  if (total == 0) return 0;
  // Exactly the whole code space: a sum above it is an over-full code whose
  // words would overlap.
  if (total != 1u << kMaxLength) throw ELZHBadDecodeTable(kBadDecodeTableMessage);
  uint32_t next[kMaxLength + 1];
  next[1] = 0;
  for (int len = 1; len < kMaxLength; ++len) next[len + 1] = next[len] + count[len];
  ForEachUsed(lengths, symbolCount, [&](int s) { sorted[next[lengths[s]]++] = static_cast<uint16_t>(s); });
  return static_cast<int>(next[kMaxLength]);
}

}  // namespace wux::codecs
