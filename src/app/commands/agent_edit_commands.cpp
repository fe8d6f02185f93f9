/*
 * Binds the agents' save, history, undo and restore commands to the library's edit functions. Each
 * wrapper takes the decoded arguments and passes them on with the Library state. The three that
 * can change a project also hand over a sender from edited_sender, through which the library
 * announces the edit as an application event. Reading the history takes neither the application
 * nor a sender.
 */
#include "app/commands/agent_edit_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "library/edit/agent_edit.h"
#include "library/edit/agent_history.h"
#include "library/edit/agent_undo.h"
#include "library/edit/project_edited.h"
#include "library/project/library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using library::Library;

// Sending does not wait for delivery; an editor that misses the event meets the new revision at
// its next save.
library::ProjectEditedSender edited_sender(Application& app) {
  // Holds the application by reference, so the sender must not be kept beyond the application's
  // life.
  return [&app](const library::ProjectEdited& edited) {
    app.events().emit(library::kProjectEditedEvent, json::to_value(edited));
  };
}

// The revision is mandatory here: a save must name the one it was based on. The effects list is
// moved on, as this wrapper has no further use for it.
auto save_agent_edits(Application& app, const Library& library, std::string id, std::uint64_t expected_revision,
                      json::Value edit_state, std::vector<json::Value> zoom_effects, std::string summary,
                      std::optional<std::string> version_id) {
  return library::save_agent_edit(library, id, expected_revision, edit_state, std::move(zoom_effects), summary,
                                  version_id, edited_sender(app));
}

auto undo_agent_edit(Application& app, const Library& library, std::string id, std::optional<std::string> version_id) {
  return library::undo_last_agent_edit(library, id, version_id, edited_sender(app));
}

// Unlike a save, a restore may come without an expected revision; the empty optional is passed on
// as it is.
auto restore_agent_snapshot(Application& app, const Library& library, std::string id, std::string snapshot_id,
                            std::optional<std::uint64_t> expected_revision, std::optional<std::string> version_id) {
  return library::restore_edit_snapshot(library, id, snapshot_id, expected_revision, version_id, edited_sender(app));
}

auto agent_history(const Library& library, std::string id, std::optional<std::string> version_id) {
  return library::read_agent_history(library, id, version_id);
}

}  // namespace

std::vector<CommandSpec> agent_edit_commands() {
  constexpr auto library = state<Library>("Library");
  // These descriptors are shared by the rows below, so the commands agree on the spelling of "id"
  // and "versionId". Renaming a key here changes it for all four.
  const auto id = arg<std::string>("id");
  const auto version_id = optional_arg<std::string>("versionId");
  std::vector<CommandSpec> rows;
  // Descriptors follow the wrapper's parameter order. Strings and optional values of like type sit
  // side by side in these signatures, so a swap could still compile and send a value to the wrong
  // parameter.
  rows.push_back(in_place("agent_save_edits", &save_agent_edits, application, library, id,
                          arg<std::uint64_t>("expectedRevision"), arg<json::Value>("editState"),
                          arg<std::vector<json::Value>>("zoomEffects"), arg<std::string>("summary"), version_id));
  rows.push_back(in_place("agent_history", &agent_history, library, id, version_id));
  rows.push_back(in_place("agent_undo", &undo_agent_edit, application, library, id, version_id));
  rows.push_back(in_place("agent_restore", &restore_agent_snapshot, application, library, id,
                          arg<std::string>("snapshotId"), optional_arg<std::uint64_t>("expectedRevision"),
                          version_id));
  return rows;
}

}  // namespace vantorix::app::commands
