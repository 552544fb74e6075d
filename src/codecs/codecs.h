#pragma once
// The built-in codecs as the driver runs them. Each reads only through
// CodecIo::ReadCodecByte (or bytes already buffered) and writes only through
// CodecIo::WriteCodecByte(s); each allocates its own tables for one run.

#include <cstdint>

#include "codecs/codec_io.h"

namespace wux::codecs {

void CompressRLE(CodecIo& io);
void ExpandRLE(CodecIo& io);

// LZH adaptive (the bit stream of LHA's -lh1-).
void CompressLZH(CodecIo& io);
void ExpandLZH(CodecIo& io, int32_t destSize);

// LZH5 (the bit stream of LHA's -lh5-).
void CompressLZH5(CodecIo& io);
void ExpandLZH5(CodecIo& io, int32_t destSize);

}  // namespace wux::codecs
