# The asset table: every file of the interface's build, compressed with brotli at build time and
# compiled into the core as a perfect hash keyed by path. Without the interface the table is empty.
# Compressed files are kept by content in the build cache's assets folder, so only changed ones
# cost again, in any build folder or clone.
# The tool shares the table's hash and layout with the core by compiling the same source.
add_executable(vantorix_embed_assets ${PROJECT_SOURCE_DIR}/cmake/tools/embed_assets.cpp
                                     ${PROJECT_SOURCE_DIR}/src/context/asset_table.cpp)
target_include_directories(vantorix_embed_assets PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(vantorix_embed_assets PRIVATE ${VANTORIX_WARNINGS})
target_link_libraries(vantorix_embed_assets PRIVATE PkgConfig::BROTLI)

set(VANTORIX_ASSET_TABLE_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_asset_table.cpp)
set(VANTORIX_ASSET_TABLE_INPUTS vantorix_embed_assets)
if(VANTORIX_UI)
  list(APPEND VANTORIX_ASSET_TABLE_INPUTS ${VANTORIX_UI_DIST}/index.html)
endif()
add_custom_command(
  OUTPUT ${VANTORIX_ASSET_TABLE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vantorix_embed_assets ${VANTORIX_UI_DIST} ${VANTORIX_ASSET_TABLE_SOURCE} ${VANTORIX_BUILD_CACHE}/assets
  DEPENDS ${VANTORIX_ASSET_TABLE_INPUTS}
  COMMENT "Compressing the interface into the asset table"
  VERBATIM)

function(vantorix_attach_asset_table target)
  target_sources(${target} PRIVATE ${VANTORIX_ASSET_TABLE_SOURCE})
endfunction()
