/*
 * Runs one codec over a stream and reports how a decoding run used its input, both after a whole
 * run and after one stopped past its end.
 */
#include "codecs/codec_driver.h"

#include "codecs/codec_errors.h"
#include "codecs/codecs.h"

namespace wux {

std::string InputEndedMessage(const StreamUse& use, const std::string& what) {
  const int64_t n = use.ReadPastEnd();
  // An empty string means no bytes were needed past the end. A stopped run with 3 gives "input
  // ended at least 3 bytes early".
  if (n == 0) return "";
  return what + " ended " + std::string(use.Stopped ? "at least " : "") + std::to_string(n) +
         (n == 1 ? " byte" : " bytes") + " early";
}

int32_t ProcessStream(const CodecSettings& settings, Stream& dest, Stream& source, int32_t sourceSize, int32_t destSize,
                      TCompressionMethod method, int32_t& checksum, bool expanding, bool locked, StreamUse* use) {
  // The run's buffers live in io and are released on every way out.
  codecs::CodecIo io(settings, dest, source, sourceSize, expanding, locked);
  try {
    switch (method) {
      case TCompressionMethod::coRLE: expanding ? codecs::ExpandRLE(io) : codecs::CompressRLE(io); break;
      case TCompressionMethod::coLZH: expanding ? codecs::ExpandLZH(io, destSize) : codecs::CompressLZH(io); break;
      case TCompressionMethod::coLZH5: expanding ? codecs::ExpandLZH5(io, destSize) : codecs::CompressLZH5(io); break;
      default: break;
    }
  } catch (const ECodecInputEnded&) {
    // use is filled before rethrowing, so the caller sees the stopped run's consumption. Other
    // exceptions leave use untouched.
    if (use) *use = io.Use();
    throw;
  }
  if (use && expanding) *use = io.Use();
  // The sum is always of the uncompressed side: the output when expanding, the input when
  // compressing.
  checksum = static_cast<int32_t>(expanding ? io.OutSum() : io.InSum());
  io.FlushOutput();
  return io.Written();
}

}  // namespace wux
