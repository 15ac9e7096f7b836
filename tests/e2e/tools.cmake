# The end-to-end tests' own tools: the reference pictures of a size, drawn from the embedded
# artwork; the board solver, which reads a board off a screen picture; the click witness, a
# window of another program that tells whether a click reached it; a second X client; and a
# library that sends the game a signal at an exact early moment. Included by the tests' folder
# and by the tools' own project (tools/CMakeLists.txt).
add_executable(tilora_reference_pictures ${CMAKE_CURRENT_LIST_DIR}/reference_pictures.cpp)
target_link_libraries(tilora_reference_pictures PRIVATE tilora_artwork)
add_executable(tilora_board_solver ${CMAKE_CURRENT_LIST_DIR}/board_solver.cpp)
target_include_directories(tilora_board_solver PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../..)
find_package(X11 REQUIRED)
add_executable(tilora_click_witness ${CMAKE_CURRENT_LIST_DIR}/click_witness.cpp)
target_link_libraries(tilora_click_witness PRIVATE X11::X11 X11::Xtst)
# A second X client: floods the game's window with input, or destroys it.
add_executable(tilora_x_client ${CMAKE_CURRENT_LIST_DIR}/x_client.cpp)
target_link_libraries(tilora_x_client PRIVATE X11::X11 X11::Xtst)
# Loaded into the game to raise a signal early in its start (LD_PRELOAD).
add_library(tilora_early_signal MODULE ${CMAKE_CURRENT_LIST_DIR}/early_signal.cpp)
target_link_libraries(tilora_early_signal PRIVATE ${CMAKE_DL_LIBS})
