#include "codecs/codec_driver.h"

#include "codecs/codecs.h"

namespace wux {

int32_t ProcessStream(const CodecSettings& settings, Stream& Dest, Stream& Source, int32_t SourceSize,
                      int32_t DestSize, TCompressionMethod Method, int32_t& Checksum, bool Expanding,
                      bool Locked) {
  // The run's buffers live in io and are released on every way out.
  codecs::CodecIo io(settings, Dest, Source, SourceSize, Expanding, Locked);
  switch (Method) {
    case TCompressionMethod::coRLE:
      Expanding ? codecs::ExpandRLE(io) : codecs::CompressRLE(io);
      break;
    case TCompressionMethod::coLZH:
      Expanding ? codecs::ExpandLZH(io, DestSize) : codecs::CompressLZH(io);
      break;
    case TCompressionMethod::coLZH5:
      Expanding ? codecs::ExpandLZH5(io, DestSize) : codecs::CompressLZH5(io);
      break;
    default:
      break;
  }
  Checksum = static_cast<int32_t>(Expanding ? io.OutSum() : io.InSum());
  io.FlushOutput();
  return io.Written();
}

}  // namespace wux
