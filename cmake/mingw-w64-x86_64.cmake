# Cross-compiling for 64-bit Windows with Debian's mingw-w64, posix thread model. Every
# executable is linked statically (libgcc, libstdc++, winpthread, zlib), so that it needs no DLL
# beyond those of Windows itself. Libraries built for the target are looked for under the
# mingw-w64 root and under TILORA_WINDOWS_PREFIX, where scripts/build-windows-deps.sh puts them.
# Test programs run under wine, in a wine prefix of the build folder's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(target_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${target_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${target_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${target_triple}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(ZLIB_USE_STATIC_LIBS ON)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TILORA_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${target_triple} ${TILORA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
    ${CMAKE_BINARY_DIR}/wine-prefix)
