# The interface is built before the core so that its output can be embedded in the executable.
set(VANTORIX_UI_DIR ${PROJECT_SOURCE_DIR}/ui)
set(VANTORIX_UI_DIST ${CMAKE_BINARY_DIR}/ui-dist)

if(VANTORIX_UI)
  file(GLOB_RECURSE VANTORIX_UI_INPUTS CONFIGURE_DEPENDS
    ${VANTORIX_UI_DIR}/src/*
    ${VANTORIX_UI_DIR}/index.html
    ${VANTORIX_UI_DIR}/package.json
    ${VANTORIX_UI_DIR}/package-lock.json
    ${VANTORIX_UI_DIR}/vite.config.ts
    ${VANTORIX_UI_DIR}/tsconfig.json)
  find_program(NPM_PROGRAM npm REQUIRED)
  add_custom_command(
    OUTPUT ${VANTORIX_UI_DIST}/index.html
    COMMAND ${NPM_PROGRAM} run --silent build -- --outDir ${VANTORIX_UI_DIST} --emptyOutDir
    WORKING_DIRECTORY ${VANTORIX_UI_DIR}
    DEPENDS ${VANTORIX_UI_INPUTS}
    COMMENT "Building the interface"
    VERBATIM)
  add_custom_target(vantorix_interface DEPENDS ${VANTORIX_UI_DIST}/index.html)
endif()

function(vantorix_attach_interface target)
  if(VANTORIX_UI)
    add_dependencies(${target} vantorix_interface)
  endif()
endfunction()
