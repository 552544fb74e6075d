# Cross build for 32-bit Windows (every Windows) with Debian's mingw-w64
# (posix threads). SSE2 keeps floating point in the same registers as the
# 64-bit build.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(WUX_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
