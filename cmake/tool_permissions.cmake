# The tool permission table is one file that the interface imports and the core carries: its text
# is compiled into the core as it stands, so both always read the same table. Changing the file
# configures the build again.
set(VANTORIX_TOOL_PERMISSIONS_JSON ${PROJECT_SOURCE_DIR}/ui/src/agents/tool_permissions.json)
set(VANTORIX_TOOL_PERMISSIONS_SOURCE ${CMAKE_BINARY_DIR}/generated/tool_permissions_text.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VANTORIX_TOOL_PERMISSIONS_JSON})
file(READ ${VANTORIX_TOOL_PERMISSIONS_JSON} VANTORIX_TOOL_PERMISSIONS_TEXT)
string(FIND "${VANTORIX_TOOL_PERMISSIONS_TEXT}" ")tool_permissions\"" VANTORIX_TOOL_PERMISSIONS_CLASH)
if(NOT VANTORIX_TOOL_PERMISSIONS_CLASH EQUAL -1)
  message(FATAL_ERROR "tool_permissions.json holds the delimiter of its embedded raw string")
endif()
file(CONFIGURE OUTPUT ${VANTORIX_TOOL_PERMISSIONS_SOURCE} CONTENT
"#include \"agents/tool_permissions_text.h\"

namespace vantorix::agents {

std::string_view tool_permissions_text() {
  return R\"tool_permissions(${VANTORIX_TOOL_PERMISSIONS_TEXT})tool_permissions\";
}

}  // namespace vantorix::agents
" @ONLY)

function(vantorix_attach_tool_permissions target)
  target_sources(${target} PRIVATE ${VANTORIX_TOOL_PERMISSIONS_SOURCE})
endfunction()
