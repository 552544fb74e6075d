#pragma once
// The codec driver: the one entry that runs a built-in codec (RLE, LZH
// adaptive, LZH5) over a stream, in either direction.

#include <cstdint>
#include <functional>
#include <string>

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
  // A decoder that has run out of input goes on with zero bits. With a limit
  // of 0 or more, the run stops with ECodecInputEnded once it has made up
  // more than this many bytes past the end (the bit readers' look-ahead
  // takes at most 2, so a whole stream never gets there).
  int32_t MissingByteLimit = -1;
};

// How a decoding run used its input. The bit readers load bytes ahead of the
// bits they decode; only the bytes that hold decoded bits count as consumed.
struct StreamUse {
  int64_t Consumed = 0;   // input bytes holding bits the decoder used
  int64_t Available = 0;  // input bytes there were: sourceSize, or less where the source ended first
  int64_t OutputCut = 0;  // bytes of the last match dropped at the expanded size
  bool Stopped = false;   // the run ended at MissingByteLimit, so Consumed is a lower bound

  // Bytes the decoder needed beyond the end of its input (it read zeros there).
  int64_t ReadPastEnd() const { return Consumed > Available ? Consumed - Available : 0; }
  // Input bytes the decoder never needed.
  int64_t LeftOver() const { return Available > Consumed ? Available - Consumed : 0; }
};

// "input ended 3 bytes early" ("at least 3" for a stopped run; what names
// the input) for a run that needed bytes past the end of its input; "" for
// one that did not.
std::string InputEndedMessage(const StreamUse& use, const std::string& what = "input");

// Runs the codec of method over sourceSize bytes of source (from its current
// position), writing to dest. destSize is the expanded size (the stop count of
// the LZH and LZH5 decoders, which never write past it: a last match that
// runs over it is cut there). checksum receives the wrapping byte sum of the
// uncompressed side. locked: the compressed bytes are key-locked (expanding
// only). Returns the number of bytes written to dest. Methods other than
// coRLE, coLZH and coLZH5 run no codec: nothing is read or written, checksum
// becomes 0 and the result is 0. When expanding, use (if given) receives how
// the run used its input: after a whole run, or one stopped at
// MissingByteLimit (ECodecInputEnded).
int32_t ProcessStream(const CodecSettings& settings, Stream& dest, Stream& source, int32_t sourceSize, int32_t destSize,
                      TCompressionMethod method, int32_t& checksum, bool expanding, bool locked,
                      StreamUse* use = nullptr);

}  // namespace wux
