#include "app/commands/agent_file_commands.h"

#include "agents/doc_export.h"
#include "agents/export_file_name.h"
#include "agents/local_mcp_state.h"
#include "agents/sop_drafts.h"
#include "agents/sop_export.h"
#include "agents/sop_import_file.h"
#include "app/commands/library_raw_body.h"
#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "app/startup/runtime.h"
#include "library/project/library.h"
#include "sop/store/store_lock.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

using library::Library;

// The export's pictures and the file it replaced are freed by another task of the pool, so the
// agent has its answer without waiting for them.
common::Result<agents::WrittenDocExport> write_doc_export(Application& app, const Library& library,
                                                          agents::DocExportImages& images, std::string file_name,
                                                          std::optional<std::string> batch,
                                                          std::vector<agents::DocExportEntry> entries) {
  const agents::DocExportPlan plan{std::move(file_name), std::move(batch), std::move(entries)};
  auto outcome = agents::write_doc_export(library, images, plan, std::chrono::system_clock::now());
  if (!outcome) return outcome.error();
  // Shared only because a posted task must be copyable; the task is its one owner.
  app.runtime().post_blocking(
      [spent = std::make_shared<agents::SpentDocExport>(std::move(outcome->spent))]() mutable { spent.reset(); });
  return std::move(outcome->written);
}

common::Result<std::string> write_sop_export_file(const Library& library, CommandRequest& request) {
  return agents::write_sop_export_file(library, library_raw_body(request, HeaderText::AsSent));
}

// The data folder is the local server's: the one folder whose files no agent may read.
common::Result<std::string> read_sop_import_file(agents::LocalMcpState& local_mcp, const std::string& path) {
  return agents::read_sop_import_file(path, local_mcp.data_folder());
}

// Sending does not wait for delivery; a review screen that misses it reads the draft again later.
agents::SopEditedSender edited_sender(Application& app) {
  return [&app](const agents::SopEdited& edited) {
    app.events().emit(agents::kSopEditedEvent, common::json::to_value(edited));
  };
}

common::Result<std::uint64_t> save_agent_sop(Application& app, const Library& library, const std::string& id,
                                             const common::json::Value& document,
                                             std::optional<std::uint64_t> expected_revision,
                                             const std::string& summary) {
  // The review's save takes the same lock from the registry, so the two never pass one revision check.
  return agents::save_agent_sop(*app.states().find<sop::SopStoreTurn>(), library, id, document, expected_revision,
                                summary, edited_sender(app));
}

common::Result<void> delete_agent_sop(Application& app, const Library& library, const std::string& id) {
  return agents::delete_agent_sop(library, id, edited_sender(app));
}

}  // namespace

std::vector<CommandSpec> agent_file_commands() {
  std::vector<CommandSpec> rows;
  // An archive of hundreds of megabytes is written on the pool, never on the main thread.
  rows.push_back(task("write_doc_export", &write_doc_export, application, state<Library>("Library"),
                      state<agents::DocExportImages>("DocExportImages"), arg<std::string>("fileName"),
                      optional_arg<std::string>("images"), arg<std::vector<agents::DocExportEntry>>("entries"))
                     .blocking());
  rows.push_back(in_place("agent_create_sop", &agents::create_agent_sop, state<Library>("Library")));
  rows.push_back(in_place("agent_save_sop", &save_agent_sop, application, state<Library>("Library"),
                          arg<std::string>("id"), arg<common::json::Value>("document"),
                          optional_arg<std::uint64_t>("expectedRevision"), arg<std::string>("summary")));
  rows.push_back(
      in_place("agent_delete_sop", &delete_agent_sop, application, state<Library>("Library"), arg<std::string>("id")));
  rows.push_back(in_place("write_sop_export", &agents::write_sop_export, state<Library>("Library"),
                          arg<std::string>("id"), arg<std::string>("fileName"), arg<std::string>("contents")));
  rows.push_back(in_place("write_sop_export_file", &write_sop_export_file, state<Library>("Library"), raw_request)
                     .reads_headers({agents::kSopIdHeader, agents::kFileNameHeader}));
  rows.push_back(in_place("read_sop_import_file", &read_sop_import_file, state<agents::LocalMcpState>("LocalMcpState"),
                          arg<std::string>("path")));
  return rows;
}

}  // namespace vantorix::app::commands
