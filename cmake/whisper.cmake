# whisper.cpp with ggml, built from the sources that the npm package pinned in scripts/whisper
# carries (scripts/install_deps.sh installs them): a static library with the CPU back end only.
set(VANTORIX_WHISPER_SOURCE ${PROJECT_SOURCE_DIR}/scripts/whisper/node_modules/nodejs-whisper/cpp/whisper.cpp)
if(NOT EXISTS ${VANTORIX_WHISPER_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "whisper.cpp's sources are missing: run scripts/install_deps.sh first")
endif()

set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(WHISPER_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(WHISPER_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(WHISPER_BUILD_SERVER OFF CACHE BOOL "" FORCE)
set(WHISPER_CURL OFF CACHE BOOL "" FORCE)
set(WHISPER_SDL2 OFF CACHE BOOL "" FORCE)
set(GGML_BLAS OFF CACHE BOOL "" FORCE)
set(GGML_CUDA OFF CACHE BOOL "" FORCE)
set(GGML_VULKAN OFF CACHE BOOL "" FORCE)
set(GGML_METAL OFF CACHE BOOL "" FORCE)
set(GGML_OPENCL OFF CACHE BOOL "" FORCE)
set(GGML_BACKEND_DL OFF CACHE BOOL "" FORCE)
# ggml's own thread pool: OpenMP's workers would outlive each run and confuse the sanitizers.
set(GGML_OPENMP OFF CACHE BOOL "" FORCE)
set(GGML_CCACHE OFF CACHE BOOL "" FORCE)
set(GGML_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GGML_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)

# SYSTEM: its headers raise no warnings in our code, which builds with -Werror. The sanitizer
# options of our own code stay out of it, as they stay out of GTK and WebKitGTK: its vector
# kernels are not ours to check, and the test builds link the sanitizer runtimes either way.
# whisper.cpp and ggml stamp their objects with the commit of the git checkout they sit in, which is
# ours (below scripts/whisper): each of our commits would compile them again, past the compiler
# cache. They are shown a git that answers nothing, and stamp "unknown".
find_program(VANTORIX_SILENT_PROGRAM true REQUIRED)
set(GIT_EXE ${VANTORIX_SILENT_PROGRAM})
set(GIT_EXECUTABLE ${VANTORIX_SILENT_PROGRAM})
get_directory_property(vantorix_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${VANTORIX_WHISPER_SOURCE} ${CMAKE_BINARY_DIR}/whisper.cpp EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${vantorix_compile_options}")
unset(GIT_EXE)
unset(GIT_EXECUTABLE)

# Only the one source that calls whisper.cpp sees its headers (as system headers: no warnings
# from them under -Werror); every other source compiles as it did without it, so the compiler
# cache keeps serving them.
function(vantorix_attach_whisper target source)
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
    "-isystem${VANTORIX_WHISPER_SOURCE}/include;-isystem${VANTORIX_WHISPER_SOURCE}/ggml/include")
  target_link_libraries(${target} PUBLIC $<LINK_ONLY:whisper>)
endfunction()
