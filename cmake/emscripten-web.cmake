# Building the web page with Debian's emscripten: its own CMake platform, with libraries built for
# the page looked for under TILORA_WEB_PREFIX, where scripts/build-web-deps.sh puts them.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TILORA_WEB_PREFIX)
list(APPEND CMAKE_FIND_ROOT_PATH ${TILORA_WEB_PREFIX})

# WebAssembly's 128-bit vectors, which every current browser runs: the reduction and the
# conversion loops vectorise as on the other targets.
set(CMAKE_C_FLAGS_INIT -msimd128)
set(CMAKE_CXX_FLAGS_INIT -msimd128)
