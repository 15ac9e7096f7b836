# Building the web page with Debian's emscripten: its own CMake platform, with libraries built for
# the page looked for under TILORA_WEB_PREFIX, where scripts/build-web-deps.sh puts them.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TILORA_WEB_PREFIX)
list(APPEND CMAKE_FIND_ROOT_PATH ${TILORA_WEB_PREFIX})

# WebAssembly's 128-bit vectors and bulk memory operations, which every current browser runs:
# the reduction and the conversion loops vectorise as on the other targets, and a copy or fill
# of memory is one instruction instead of a call out to JavaScript (the C library's copies of
# 512 bytes and more) or a byte loop.
set(tilora_wasm_flags "-msimd128 -mbulk-memory")
set(CMAKE_C_FLAGS_INIT ${tilora_wasm_flags})
set(CMAKE_CXX_FLAGS_INIT ${tilora_wasm_flags})
set(CMAKE_EXE_LINKER_FLAGS_INIT -mbulk-memory)

# The page is built for size, its libraries too: every byte of the program is loaded before the
# first picture. CMake would put its own -O3 after flags given as defaults. Link-time
# optimisation across the game and its libraries (scripts/build-web-deps.sh builds them so
# too): what no call of the page reaches goes, and small functions fold into their callers
# across files.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG -flto" CACHE STRING "Release flags of the web page" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto" CACHE STRING "Release flags of the web page"
  FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-flto" CACHE STRING "Release link flags of the web page" FORCE)
