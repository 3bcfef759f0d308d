# The project's version, set once in project() at the top, reaches C++ code through one
# generated header: link the target `version` and include <smenograd/version.h>.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
    ${PROJECT_BINARY_DIR}/include/smenograd/version.h @ONLY)
add_library(version INTERFACE)
target_include_directories(version INTERFACE ${PROJECT_BINARY_DIR}/include)
