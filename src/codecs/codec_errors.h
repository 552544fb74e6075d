#pragma once
// Exceptions raised by the codecs and their driver.

#include "platform/exceptions.h"

namespace wux {

// A code table of an LZH5 stream is not a valid prefix code, or the stream
// breaks the format's limits: "Bad decode table in archive!".
WUX_DECLARE_EXCEPTION(ELZHBadDecodeTable, Exception);
// The compressed output would pass the driver's output budget:
// "Could not compress data".
WUX_DECLARE_EXCEPTION(EUnableToCompress, Exception);
// A decoder needed more input past the end of its stream than
// CodecSettings::MissingByteLimit allows.
WUX_DECLARE_EXCEPTION(ECodecInputEnded, Exception);

inline constexpr const char* kBadDecodeTableMessage = "Bad decode table in archive!";
inline constexpr const char* kUnableToCompressMessage = "Could not compress data";

}  // namespace wux
