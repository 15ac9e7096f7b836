# The end-to-end tests' own tools: the reference pictures of a size, drawn from the embedded
# artwork, the board solver, which reads a board off a screen picture, and the click witness, a
# window of another program that tells whether a click reached it. Included by the tests'
# folder and by the tools' own project (tools/CMakeLists.txt).
add_executable(tilora_reference_pictures ${CMAKE_CURRENT_LIST_DIR}/reference_pictures.cpp)
target_link_libraries(tilora_reference_pictures PRIVATE tilora_artwork)
add_executable(tilora_board_solver ${CMAKE_CURRENT_LIST_DIR}/board_solver.cpp)
target_include_directories(tilora_board_solver PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../..)
find_package(X11 REQUIRED)
add_executable(tilora_click_witness ${CMAKE_CURRENT_LIST_DIR}/click_witness.cpp)
target_link_libraries(tilora_click_witness PRIVATE X11::X11 X11::Xtst)
