# add_build_machine_project(NAME SOURCE_DIR BINARY_DIR BYPRODUCT...): a CMake project built with
# the build machine's own compiler, for the tools a cross build runs on that machine. It is built
# at every build, so that a change in its sources always reaches the tools.
include(ExternalProject)
function(add_build_machine_project name source_dir binary_dir)
  ExternalProject_Add(${name}
    SOURCE_DIR ${source_dir}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${ARGN}
  )
endfunction()
