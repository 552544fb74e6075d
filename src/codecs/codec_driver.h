#pragma once
// The codec driver: the one entry that runs a built-in codec (RLE, LZH
// adaptive, LZH5) over a stream, in either direction.

#include <cstdint>
#include <functional>

#include "codecs/compression_method.h"
#include "platform/stream.h"

namespace wux {

// Progress hook: receives the percentage of the input read so far; a handler
// that sets it to -1 asks the running codec to stop reading.
using TShowProgressEvent = std::function<void(int32_t& PercentageDone)>;

struct CodecSettings {
  int32_t Key = 0;      // key locking of the compressed bytes; 0 = none
  int32_t Reserve = 0;  // subtracted from SourceSize to form the output budget when compressing
  TShowProgressEvent OnShowProgress;
};

// Runs the codec of Method over SourceSize bytes of Source (from its current
// position), writing to Dest. DestSize is the expanded size (the stop count of
// the LZH and LZH5 decoders). Checksum receives the wrapping byte sum of the
// uncompressed side. Locked: the compressed bytes are key-locked (expanding
// only). Returns the number of bytes written to Dest. Methods other than
// coRLE, coLZH and coLZH5 run no codec: nothing is read or written, Checksum
// becomes 0 and the result is 0.
int32_t ProcessStream(const CodecSettings& settings, Stream& Dest, Stream& Source, int32_t SourceSize,
                      int32_t DestSize, TCompressionMethod Method, int32_t& Checksum, bool Expanding,
                      bool Locked);

}  // namespace wux
