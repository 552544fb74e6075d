// LZH5 decoder: blocks of static canonical Huffman codes over an 8192-byte
// window, stopped by the expanded size.

#include <algorithm>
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

// Symbols of the current block for as long as the input buffer holds eight
// bytes ahead, the output buffer has room and fewer than wanted bytes are
// out; the register lives in locals. A symbol takes at most 44 bits (16 +
// 16 + 12), a literal resolved by the root table at most 12, so after a load
// of 56 bits or more a literal and any symbol after it need no more input.
// A pass of n such steps is planned ahead so that the steps check nothing:
// a load takes at most 7 bytes, so their loads start within 7(n - 1) bytes;
// they take at most 2n symbols and write at most 257n bytes (1 + 256; the
// last pass before wanted bytes makes one step at a time). Returns the
// bytes produced.
int64_t Lzh5Decoder::DecodeBuffered(int64_t wanted) {
  using namespace entry;
  constexpr int64_t kStepOutput = 1 + kMaxMatch;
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
  while (in <= inLast && out < outEnd && left >= 2) {
    const int64_t n = std::min(
        {int64_t{left / 2}, int64_t{(inLast - in) / 7 + 1}, std::max<int64_t>(1, (outEnd - out) / kStepOutput)});
    for (int64_t step = 0; step < n; ++step) {
      bits |= LoadBigEndian64(in) >> (avail & 63);
      in += 7 - ((avail >> 3) & 7);
      avail |= 56;
      uint32_t e = charTable_.Root(bits);
      if (!(e & kMatch)) {
        // A literal takes at most 12 bits here, so the bits after it still
        // hold a whole symbol: one more without a load.
        *out++ = static_cast<uint8_t>(Value(e));
        bits <<= (e & kBitsMask);
        avail -= e;
        e = charTable_.Root(bits);
        if (!(e & kMatch)) {
          *out++ = static_cast<uint8_t>(Value(e));
          bits <<= (e & kBitsMask);
          avail -= e;
          left -= 2;
          continue;
        }
        --left;
      }
      --left;
      if (e & kSpecial) [[unlikely]] {
        e = charTable_.Resolve(e, bits);
        if (!(e & kMatch)) {
          *out++ = static_cast<uint8_t>(Value(e));
          bits <<= (e & kBitsMask);
          avail -= e;
          continue;
        }
      }
      const int length = Value(e) + kMinMatch;
      bits <<= (e & kBitsMask);
      avail -= e;
      uint32_t j;
      if (e & kPosition) {
        j = static_cast<uint32_t>(Position(e));
      } else {
        const uint32_t p = positionTable_.Lookup(bits);
        bits <<= (p >> 16);
        avail -= p >> 16;
        j = p & 0xFFFF;
      }
      // Position symbol j stands for 2^(j - 1) plus j - 1 extra bits (0 for
      // symbol 0, 1 for symbol 1): a 1 bit put in front of the extra bits
      // and the whole shifted down by one.
      const uint64_t marked = (bits >> 1) | (uint64_t{1} << 63);
      const auto distance = static_cast<uint32_t>((marked >> (63 - j)) >> 1);
      const uint32_t extra = j - (j != 0);
      bits <<= extra;
      avail -= extra;
      history_.CopyMatch(out, static_cast<int>(distance) + 1, length);
      out += length;
    }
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
    // careful path knows that. The fast path leaves the last symbol of a
    // block, and the symbols of its last few bytes, to the careful one.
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
