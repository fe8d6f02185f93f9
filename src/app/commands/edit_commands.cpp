#include "app/commands/edit_commands.h"

#include "app/command_binding.h"
#include "app/commands/self_synchronised_state.h"
#include "library/caption_track.h"
#include "library/edit_saving.h"
#include "library/library.h"
#include "library/version_changes.h"
#include "library/version_creation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using common::Guarded;
using library::Library;

auto save_project_edits(Guarded<Library>& library, std::string id, json::Value edit_state,
                        std::vector<json::Value> zoom_effects, std::optional<std::uint64_t> base_revision,
                        std::optional<bool> overwrite) {
  return library::save_project_edits(unguarded(library), id, edit_state, std::move(zoom_effects), base_revision,
                                     overwrite);
}

auto save_version_edits(Guarded<Library>& library, std::string id, std::string version_id, json::Value edit_state,
                        std::vector<json::Value> zoom_effects, std::optional<std::uint64_t> base_revision,
                        std::optional<bool> overwrite) {
  return library::save_version_edits(unguarded(library), id, version_id, edit_state, std::move(zoom_effects),
                                     base_revision, overwrite);
}

auto create_versions(Guarded<Library>& library, std::string id, std::vector<library::NewVersion> versions) {
  return library::create_versions(unguarded(library), id, std::move(versions));
}

auto update_version(Guarded<Library>& library, std::string id, std::string version_id, json::Value patch) {
  return library::update_version(unguarded(library), id, version_id, patch);
}

auto set_default_version(Guarded<Library>& library, std::string id, std::string version_id) {
  return library::set_default_version(unguarded(library), id, version_id);
}

auto delete_version(Guarded<Library>& library, std::string id, std::string version_id) {
  return library::delete_version(unguarded(library), id, version_id);
}

auto get_caption_track(Guarded<Library>& library, std::string id) {
  return library::get_caption_track(unguarded(library), id);
}

auto save_caption_track(Guarded<Library>& library, std::string id, std::optional<json::Value> track) {
  return library::save_caption_track(unguarded(library), id, track);
}

}  // namespace

std::vector<CommandSpec> edit_commands() {
  constexpr auto library = state<Library>("Library");
  const auto id = arg<std::string>("id");
  const auto version_id = arg<std::string>("versionId");
  const auto edit_state = arg<json::Value>("editState");
  const auto zoom_effects = arg<std::vector<json::Value>>("zoomEffects");
  const auto base_revision = optional_arg<std::uint64_t>("baseRevision");
  const auto overwrite = optional_arg<bool>("overwrite");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("save_project_edits", &save_project_edits, library, id, edit_state, zoom_effects,
                          base_revision, overwrite));
  rows.push_back(
      in_place("create_versions", &create_versions, library, id, arg<std::vector<library::NewVersion>>("versions")));
  rows.push_back(in_place("update_version", &update_version, library, id, version_id, arg<json::Value>("patch")));
  rows.push_back(in_place("set_default_version", &set_default_version, library, id, version_id));
  rows.push_back(in_place("delete_version", &delete_version, library, id, version_id));
  rows.push_back(in_place("save_version_edits", &save_version_edits, library, id, version_id, edit_state, zoom_effects,
                          base_revision, overwrite));
  rows.push_back(in_place("get_caption_track", &get_caption_track, library, id));
  rows.push_back(in_place("save_caption_track", &save_caption_track, library, id, optional_arg<json::Value>("track")));
  return rows;
}

}  // namespace vantorix::app::commands
