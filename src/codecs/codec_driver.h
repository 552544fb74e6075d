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
using TShowProgressEvent = std::function<void(int32_t& percentageDone)>;

struct CodecSettings {
  int32_t Key = 0;      // key locking of the compressed bytes; 0 = none
  int32_t Reserve = 0;  // subtracted from sourceSize to form the output budget when compressing
  TShowProgressEvent OnShowProgress;
};

// Runs the codec of method over sourceSize bytes of source (from its current
// position), writing to dest. destSize is the expanded size (the stop count of
// the LZH and LZH5 decoders). checksum receives the wrapping byte sum of the
// uncompressed side. locked: the compressed bytes are key-locked (expanding
// only). Returns the number of bytes written to dest. Methods other than
// coRLE, coLZH and coLZH5 run no codec: nothing is read or written, checksum
// becomes 0 and the result is 0.
int32_t ProcessStream(const CodecSettings& settings, Stream& dest, Stream& source, int32_t sourceSize, int32_t destSize,
                      TCompressionMethod method, int32_t& checksum, bool expanding, bool locked);

}  // namespace wux
