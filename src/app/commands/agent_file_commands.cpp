#include "app/commands/agent_file_commands.h"

#include "agents/doc_export.h"
#include "app/commands/library_raw_body.h"
#include "app/dispatch/command_binding.h"
#include "library/project/library.h"

#include <string>

namespace vantorix::app::commands {
namespace {

using library::Library;

// The header is taken as sent: a name is never percent-decoded into a path of another folder.
common::Result<std::string> write_doc_export(const Library& library, CommandRequest& request) {
  return agents::write_doc_export(library, library_raw_body(request, HeaderText::AsSent));
}

}  // namespace

std::vector<CommandSpec> agent_file_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("write_doc_export", &write_doc_export, state<Library>("Library"), raw_request)
                     .reads_headers({agents::kFileNameHeader}));
  return rows;
}

}  // namespace vantorix::app::commands
