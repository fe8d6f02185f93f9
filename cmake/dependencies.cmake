# Every third-party library of the core, found once and handed on through one target.
find_package(Threads REQUIRED)

add_library(vantorix_dependencies INTERFACE)
target_link_libraries(vantorix_dependencies INTERFACE Threads::Threads)
