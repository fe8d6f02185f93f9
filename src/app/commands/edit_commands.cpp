/*
 * Declares the commands that save edits, manage versions and read or save the caption track, each
 * bound directly to a library function. The bindings used by several rows are built once at the
 * top, so an argument has the same name and type in every row that shares it.
 */
#include "app/commands/edit_commands.h"

#include "app/dispatch/command_binding.h"
#include "library/edit/caption_track.h"
#include "library/edit/edit_saving.h"
#include "library/project/library.h"
#include "library/versions/version_changes.h"
#include "library/versions/version_creation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::app::commands {

std::vector<CommandSpec> edit_commands() {
  namespace json = common::json;
  using library::Library;
  constexpr auto library = state<Library>("Library");
  const auto id = arg<std::string>("id");
  const auto version_id = arg<std::string>("versionId");
  const auto edit_state = arg<json::Value>("editState");
  const auto zoom_effects = arg<std::vector<json::Value>>("zoomEffects");
  // A caller may leave out the base revision and the overwrite flag. Both reach the library as
  // optionals, so a missing flag is not the same as false.
  const auto base_revision = optional_arg<std::uint64_t>("baseRevision");
  const auto overwrite = optional_arg<bool>("overwrite");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("save_project_edits", &library::save_project_edits, library, id, edit_state, zoom_effects,
                          base_revision, overwrite));
  rows.push_back(in_place("create_versions", &library::create_versions, library, id,
                          arg<std::vector<library::NewVersion>>("versions")));
  rows.push_back(
      in_place("update_version", &library::update_version, library, id, version_id, arg<json::Value>("patch")));
  rows.push_back(in_place("set_default_version", &library::set_default_version, library, id, version_id));
  rows.push_back(in_place("delete_version", &library::delete_version, library, id, version_id));
  // Takes the same edit arguments as save_project_edits, with the version id placed after the
  // project id.
  rows.push_back(in_place("save_version_edits", &library::save_version_edits, library, id, version_id, edit_state,
                          zoom_effects, base_revision, overwrite));
  rows.push_back(in_place("get_caption_track", &library::get_caption_track, library, id));
  // The track is optional, so a call without one still reaches the library.
  rows.push_back(
      in_place("save_caption_track", &library::save_caption_track, library, id, optional_arg<json::Value>("track")));
  return rows;
}

}  // namespace vantorix::app::commands
