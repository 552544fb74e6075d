// LZH5 decoder: blocks of static canonical Huffman codes over an 8192-byte
// window, stopped by the expanded size.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "codecs/bit_reader.h"
#include "codecs/codecs.h"
#include "codecs/decoder_history.h"
#include "codecs/huffman_decode_table.h"
#include "codecs/lh5_format.h"
#include "codecs/lh5_symbol_table.h"

namespace wux::codecs {
namespace {

using namespace lh5;

// The byte values 0 to 255, and room for a 32-byte load from the last: a
// literal is copied from its own value's place.
constexpr std::array<uint8_t, 256 + 32> kByteValues = [] {
  std::array<uint8_t, 256 + 32> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i);
  return values;
}();

// a where mask is all ones, b where it is 0; computed, so that compilers
// cannot make a branch of it.
inline const uint8_t* SelectByMask(uint32_t mask, const uint8_t* a, const uint8_t* b) {
  const auto x = reinterpret_cast<uintptr_t>(a);
  const auto y = reinterpret_cast<uintptr_t>(b);
  return reinterpret_cast<const uint8_t*>(y ^ ((x ^ y) & static_cast<uintptr_t>(int64_t{static_cast<int32_t>(mask)})));
}

// Blocks of this many symbols or more get position symbols in their table.
constexpr uint32_t kCombineFrom = 4096;

class Lzh5Decoder {
public:
  explicit Lzh5Decoder(CodecIo& io) : io_(io), bits_(io), history_(io, kWindowFill) {}
  void Run(int64_t destSize);

private:
  [[noreturn]] static void Bad() { throw ELZHBadDecodeTable(kBadDecodeTableMessage); }

  uint32_t ReadBits(int n) {
    const uint32_t v = n ? bits_.Peek(n) : 0;
    Consume(n);
    return v;
  }
  void Consume(int n) {
    bits_.Drop(n);
    if (bits_.Available() < 16) bits_.FillSticky();
  }
  template <class Table>
  uint32_t DecodeSymbol(const Table& table) {
    int length;
    const uint32_t symbol = table.Decode(bits_.Peek(16), length);
    Consume(length);
    return symbol;
  }

  void ReadBlockHeader();
  void DecodeOne(int64_t& count);
  uint32_t Complete(uint32_t e, uint64_t bits) const;
  int64_t DecodeBuffered(int64_t wanted);
  template <class Table>
  void ReadAuxLengths(Table& table, int symbolCount, int countBits, int specialIndex);
  void ReadCharLengths();

  CodecIo& io_;
  BitReader bits_;
  uint32_t blockLeft_ = 0;
  uint8_t charLength_[kCharCount];
  uint8_t auxLength_[kAuxLengthEntries];
  SymbolTable charTable_;
  HuffmanDecodeTable<8, kLengthCodeCount> lengthTable_;
  PositionTable positionTable_;
  DecoderHistory<kDictSize, kMaxMatch> history_;
};

template <class Table>
void Lzh5Decoder::ReadAuxLengths(Table& table, int symbolCount, int countBits, int specialIndex) {
  const int n = static_cast<int>(ReadBits(countBits));
  if (n == 0) {
    const int c = static_cast<int>(ReadBits(countBits));
    if (c >= symbolCount) Bad();
    std::memset(auxLength_, 0, static_cast<size_t>(symbolCount));
    table.SetSingle(c);
    return;
  }
  int i = 0;
  while (i < n) {
    int c = static_cast<int>(bits_.Peek(3));
    if (c == 7) {
      // Unary continuation: one more for every 1 bit after the first three.
      uint32_t mask = 1u << 12;
      const uint32_t window = bits_.Peek(16);
      while (window & mask) {
        mask >>= 1;
        if (++c > kMaxCodeLength) Bad();
      }
    }
    Consume(c < 7 ? 3 : c - 3);
    auxLength_[i++] = static_cast<uint8_t>(c);
    if (i == specialIndex) {
      int z = static_cast<int>(ReadBits(2));
      while (z-- > 0) auxLength_[i++] = 0;
    }
  }
  for (; i < symbolCount; ++i) auxLength_[i] = 0;
  table.Build(auxLength_, symbolCount);
}

void Lzh5Decoder::ReadCharLengths() {
  const int n = static_cast<int>(ReadBits(kCharCountBits));
  if (n == 0) {
    const int c = static_cast<int>(ReadBits(kCharCountBits));
    if (c >= kCharCount) Bad();
    std::memset(charLength_, 0, sizeof charLength_);
    charTable_.SetSingle(c);
    return;
  }
  if (n > kCharCount) Bad();
  int i = 0;
  while (i < n) {
    const int c = static_cast<int>(DecodeSymbol(lengthTable_));
    if (c <= 2) {
      const int run = c == 0 ? 1 : c == 1 ? static_cast<int>(ReadBits(4)) + 3 : static_cast<int>(ReadBits(9)) + 20;
      if (i + run > kCharCount) Bad();
      std::memset(charLength_ + i, 0, static_cast<size_t>(run));
      i += run;
    } else {
      charLength_[i++] = static_cast<uint8_t>(c - 2);
    }
  }
  if (i < kCharCount) std::memset(charLength_ + i, 0, static_cast<size_t>(kCharCount - i));
  charTable_.Build(charLength_);
}

void Lzh5Decoder::ReadBlockHeader() {
  // Everything decoded so far goes to the driver first, so a bad table stops
  // the run with the same output as a byte-at-a-time decoder.
  history_.Flush();
  const uint32_t size = ReadBits(16);
  blockLeft_ = size == 0 ? 65536 : size;
  ReadAuxLengths(lengthTable_, kLengthCodeCount, kLengthCountBits, kSpecialIndex);
  ReadCharLengths();
  ReadAuxLengths(positionTable_, kPositionCount, kPositionCountBits, -1);
  // Resolving position symbols in the table costs up to a few thousand
  // entries; a short block (a small file is one) looks them up instead.
  if (blockLeft_ >= kCombineFrom) charTable_.Combine(positionTable_);
}

// One symbol, reading through the bit reader's rules.
void Lzh5Decoder::DecodeOne(int64_t& count) {
  --blockLeft_;
  const uint32_t e = charTable_.Lookup(uint64_t{bits_.Peek(16)} << 48);
  Consume(entry::FirstBits(e));
  const auto c = static_cast<uint32_t>(entry::Symbol(e));
  if (c < 256) {
    history_.Literal(static_cast<uint8_t>(c));
    ++count;
  } else {
    const int length = static_cast<int>(c) - kLengthSymbolBase;
    const uint32_t j = DecodeSymbol(positionTable_);
    const uint32_t distance = j <= 1 ? j : (1u << (j - 1)) + ReadBits(static_cast<int>(j) - 1);
    history_.Copy(static_cast<int>(distance) + 1, length);
    count += length;
  }
}

// The entry of a symbol that the root entry leaves open (a code word past
// the root table, a match whose position code did not fit, an empty code),
// made whole from the next 16 + 16 bits: its bits count those of both code
// words.
uint32_t Lzh5Decoder::Complete(uint32_t e, uint64_t bits) const {
  using namespace entry;
  if (e & kSpecial) e = charTable_.Resolve(e, bits);
  if (!(e & kMatch)) return e;
  const int first = FirstBits(e);
  const uint32_t p = positionTable_.Lookup(bits << first);
  return (e & ~(kOpen | kBitsMask | (15u << kSecondShift))) | ((p & 0xFFFF) << kSecondShift) |
         (static_cast<uint32_t>(first) + (p >> 16));
}

// Takes the bits of a whole entry and the extra bits of its position from
// the register; returns the match's distance (1 for a literal, whose
// position symbol is 0). Position symbol j stands for 2^(j - 1) plus j - 1
// extra bits (0 for symbol 0, 1 for symbol 1): a 1 bit put in front of the
// extra bits and the whole shifted down by one.
inline uint32_t TakeSymbol(uint32_t e, uint64_t& bits, uint64_t& avail) {
  using namespace entry;
  bits <<= (e & kBitsMask);
  avail -= e;
  const auto j = static_cast<uint32_t>(Position(e));
  const uint64_t marked = (bits >> 1) | (uint64_t{1} << 63);
  const auto distance = static_cast<uint32_t>((marked >> (63 - j)) >> 1) + 1;
  const uint32_t extra = j - (j != 0);
  bits <<= extra;
  avail -= extra;
  return distance;
}

// Symbols of the current block for as long as the input buffer holds eight
// bytes ahead, the output buffer has room and fewer than wanted bytes are
// out; the register lives in locals. A symbol takes at most 44 bits (16 +
// 16 + 12), so after a load of 56 bits or more at least 12 are left: the
// root entry of the next symbol is read before the next load. A pass of n
// steps of one symbol each is planned ahead so that the steps check only
// the output: a load takes at most 7 bytes, so their loads start within
// 7(n - 1) bytes. Literals and matches of up to 32 bytes from 17 or more
// bytes back take one path without branches: a literal is a copy of one
// byte from a table of byte values, and every copy moves 32 bytes. Returns
// the bytes produced.
int64_t Lzh5Decoder::DecodeBuffered(int64_t wanted) {
  using namespace entry;
  uint64_t bits = bits_.Register();
  // Only the low 6 bits of avail count: whole entries are subtracted from it,
  // and their bit counts are their low 6 bits.
  uint64_t avail = static_cast<uint64_t>(bits_.Available());
  const uint8_t* const inStart = io_.BufferedBytes();
  const uint8_t* in = inStart;
  const uint8_t* const inLast = inStart + io_.Buffered() - 8;  // the last place a load may start
  uint8_t* const outStart = history_.Cursor();
  uint8_t* out = outStart;
  const uint8_t* const outLimit = history_.Limit();
  const uint8_t* const outEnd = wanted < outLimit - outStart ? outStart + wanted : outLimit;
  uint32_t left = blockLeft_;
  while (in <= inLast && out < outEnd && left > 0) {
    const auto n = static_cast<uint32_t>(std::min(int64_t{left}, int64_t{(inLast - in) / 7 + 1}));
    uint32_t step = 0;
    do {
      ++step;
      uint32_t e = charTable_.Root(bits);
      bits |= LoadBigEndian64(in) >> (avail & 63);
      in += 7 - ((avail >> 3) & 7);
      avail |= 56;
      if (e & (kOpen | kLongMatch | kNearMatch)) [[unlikely]] {
        if (e & kOpen) e = Complete(e, bits);
        const uint32_t distance = TakeSymbol(e, bits, avail);
        if (e & kMatch) {
          const int length = Value(e) + kMinMatch;
          history_.CopyMatch(out, static_cast<int>(distance), length);
          out += length;
        } else {
          *out++ = static_cast<uint8_t>(Value(e));
        }
        continue;
      }
      const uint32_t distance = TakeSymbol(e, bits, avail);
      // Literal or match is not foreseeable: a mask instead of branches.
      const uint32_t matchMask = 0u - (e >> 31);
      const auto value = static_cast<uint32_t>(Value(e));
      const uint8_t* const from = SelectByMask(matchMask, out - distance, kByteValues.data() + value);
      std::memcpy(out, from, 16);
      std::memcpy(out + 16, from + 16, 16);
      out += 1 + ((value + kMinMatch - 1) & matchMask);
    } while (step < n && out < outEnd);
    left -= step;
  }
  avail &= 63;
  io_.SkipBuffered(static_cast<int32_t>(in - inStart));
  bits_.Restore(bits, static_cast<int>(avail));
  if (avail < 16) bits_.FillSticky();  // from the bytes still buffered
  blockLeft_ = left;
  history_.SetCursor(out);
  return out - outStart;
}

void Lzh5Decoder::Run(int64_t destSize) {
  bits_.FillSticky();
  int64_t count = 0;
  for (;;) {
    if (blockLeft_ == 0) ReadBlockHeader();
    // Bytes left in the buffer after a cancelled refill read as 0: only the
    // careful path knows that. The fast path leaves the symbols of the last
    // few bytes to the careful one.
    const int64_t before = count;
    if (io_.Buffered() >= 8 && !io_.EndOfInput()) count += DecodeBuffered(destSize - count);
    if (count == before) DecodeOne(count);
    // Nothing past destSize has been handed over yet: the last match is cut
    // there before it goes out.
    if (count >= destSize) break;
    history_.Advance();
  }
  history_.Drop(count - destSize);
  history_.Flush();
  io_.EndDecoding(bits_.Available(), count - destSize);
}

}  // namespace

void ExpandLZH5(CodecIo& io, int32_t destSize) {
  if (destSize == 0) return;
  auto decoder = std::make_unique<Lzh5Decoder>(io);
  decoder->Run(destSize);
}

}  // namespace wux::codecs
