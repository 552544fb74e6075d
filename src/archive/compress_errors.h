#pragma once
// Exceptions of the container. The codec errors it lets through
// (ELZHBadDecodeTable, EUnableToCompress) come from the codec library.

#include "codecs/codec_errors.h"
#include "platform/exceptions.h"

namespace wux {

WUX_DECLARE_EXCEPTION(EInsufficientDiskSpace, Exception);
WUX_DECLARE_EXCEPTION(EUnrecognizedCompressionMethod, Exception);
WUX_DECLARE_EXCEPTION(EInvalidHeaderArchiveType, Exception);
WUX_DECLARE_EXCEPTION(EInvalidHeader, Exception);
WUX_DECLARE_EXCEPTION(EBadChecksum, Exception);
WUX_DECLARE_EXCEPTION(EInvalidKey, Exception);

inline constexpr char kMsgInvalidHeader[] = "Can't recognize compressed file header";
inline constexpr char kMsgArchiveType[] = "Archive type must be caMulti";
inline constexpr char kMsgNoSpace[] = "Not enough disk space to expand ";
inline constexpr char kMsgInvalidKey[] = "File locked -- valid key required";
inline constexpr char kMsgBadChecksum[] = "Bad checksum during expansion -- data may be invalid";
inline constexpr char kMsgStreamRead[] = "Stream read error";

}  // namespace wux
