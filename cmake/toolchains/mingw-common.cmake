# Shared part of the mingw-w64 cross toolchains: included by the
# per-architecture files after they set WUX_MINGW_TRIPLE.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${WUX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WUX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${WUX_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${WUX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry their runtime: no libgcc, libstdc++ or winpthread DLLs
# have to travel with them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Release programs are optimised for size (install.exe travels on the first
# disk of every set; -O2 makes it half as large again) and go out without
# their symbols.
set(CMAKE_C_FLAGS_RELEASE_INIT "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Os -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
