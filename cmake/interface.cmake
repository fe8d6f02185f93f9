# The interface is built before the core so that its output can be embedded in the executable.
set(VANTORIX_UI_DIR ${PROJECT_SOURCE_DIR}/ui)
set(VANTORIX_UI_DIST ${CMAKE_BINARY_DIR}/ui-dist)

# What depends only on the content of its inputs (the interface's build, its compressed assets)
# is kept in the user's cache folder, which outlives build folders and clones, as ccache's does.
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(VANTORIX_DEFAULT_BUILD_CACHE "$ENV{XDG_CACHE_HOME}/vantorix-build")
else()
  set(VANTORIX_DEFAULT_BUILD_CACHE "$ENV{HOME}/.cache/vantorix-build")
endif()
set(VANTORIX_BUILD_CACHE "${VANTORIX_DEFAULT_BUILD_CACHE}" CACHE PATH "Folder of build outputs shared by build folders and clones")

if(VANTORIX_UI)
  # Sources and assets, the build's own plugins, plus every configuration file at the top of ui/
  # (lock file, tsconfig, vite.config, the build values in .env files, and whatever later tools
  # add there) without listing them one by one.
  file(GLOB_RECURSE VANTORIX_UI_INPUTS CONFIGURE_DEPENDS
    ${VANTORIX_UI_DIR}/src/*
    ${VANTORIX_UI_DIR}/build/*
    ${VANTORIX_UI_DIR}/public/*)
  file(GLOB VANTORIX_UI_CONFIGURATION CONFIGURE_DEPENDS
    ${VANTORIX_UI_DIR}/*.html
    ${VANTORIX_UI_DIR}/*.json
    ${VANTORIX_UI_DIR}/*.ts
    ${VANTORIX_UI_DIR}/*.js
    ${VANTORIX_UI_DIR}/*.mjs
    ${VANTORIX_UI_DIR}/*.cjs
    ${VANTORIX_UI_DIR}/.env*)
  list(APPEND VANTORIX_UI_INPUTS ${VANTORIX_UI_CONFIGURATION})
  # npm runs the interface's build (scripts/build_interface.sh): a machine without it fails here.
  find_program(NPM_PROGRAM npm REQUIRED)
  add_custom_command(
    OUTPUT ${VANTORIX_UI_DIST}/index.html
    COMMAND ${CMAKE_COMMAND} -E env VANTORIX_BUILD_CACHE=${VANTORIX_BUILD_CACHE}
            ${PROJECT_SOURCE_DIR}/scripts/build_interface.sh ${VANTORIX_UI_DIST}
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
