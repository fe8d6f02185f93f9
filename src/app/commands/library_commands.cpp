#include "app/commands/library_commands.h"

#include "app/application.h"
#include "app/command_binding.h"
#include "app/request_helpers.h"
#include "library/camera_layer_commands.h"
#include "library/library.h"
#include "library/project_commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using common::Guarded;
using library::Library;

// The library synchronises itself: its own lock serialises the read-modify-writes and its root
// never changes. Its guard is therefore only passed through; holding it for a whole command would
// make every pure read wait for every write, which the library's rules forbid.
const Library& unguarded(Guarded<Library>& library) { return *library.lock_ignoring_poison(); }

auto library_dir(Guarded<Library>& library) { return library::library_dir(unguarded(library)); }

auto list_projects(Guarded<Library>& library) { return library::list_projects(unguarded(library)); }

auto get_project(Guarded<Library>& library, std::string id) { return library::get_project(unguarded(library), id); }

auto rename_project(Application& app, Guarded<Library>& library, std::string id, std::string title) {
  // Sending does not wait for delivery, and a window that misses the event reads the project again.
  return library::rename_project(unguarded(library), id, title, [&app](const library::ProjectRenamed& renamed) {
    app.events().emit(library::kProjectRenamedEvent, json::to_value(renamed));
  });
}

auto set_project_description(Guarded<Library>& library, std::string id, std::string description) {
  return library::set_project_description(unguarded(library), id, description);
}

auto save_project_script(Guarded<Library>& library, std::string id, std::optional<json::Value> script) {
  return library::save_project_script(unguarded(library), id, script);
}

auto delete_project(Guarded<Library>& library, std::string id) {
  return library::delete_project(unguarded(library), id);
}

auto append_camera_chunk(Guarded<Library>& library, CommandRequest& request) {
  const auto* raw = std::get_if<RawBytes>(&request.payload);
  return library::append_camera_chunk(
      unguarded(library), {[&request](std::string_view name) { return required_header(request.headers, name); },
                           raw ? std::optional<std::string_view>(raw->bytes) : std::nullopt});
}

auto finish_camera_layer(Guarded<Library>& library, std::string id, std::string name, std::uint64_t size) {
  return library::finish_camera_layer(unguarded(library), id, name, size);
}

auto drop_camera_layer(Guarded<Library>& library, std::string id, std::optional<std::string> reason) {
  return library::drop_camera_layer(unguarded(library), id, reason);
}

}  // namespace

std::vector<CommandSpec> library_commands() {
  constexpr auto library = state<Library>("Library");
  const auto id = arg<std::string>("id");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("library_dir", &library_dir, library));
  rows.push_back(in_place("list_projects", &list_projects, library));
  rows.push_back(in_place("get_project", &get_project, library, id));
  rows.push_back(in_place("rename_project", &rename_project, application, library, id, arg<std::string>("title")));
  rows.push_back(
      in_place("set_project_description", &set_project_description, library, id, arg<std::string>("description")));
  rows.push_back(
      in_place("save_project_script", &save_project_script, library, id, optional_arg<json::Value>("script")));
  rows.push_back(in_place("delete_project", &delete_project, library, id));
  rows.push_back(in_place("append_camera_chunk", &append_camera_chunk, library, raw_request)
                     .reads_headers({library::kProjectIdHeader, library::kFileNameHeader, library::kOffsetHeader}));
  rows.push_back(in_place("finish_camera_layer", &finish_camera_layer, library, id, arg<std::string>("name"),
                          arg<std::uint64_t>("size")));
  rows.push_back(in_place("drop_camera_layer", &drop_camera_layer, library, id, optional_arg<std::string>("reason")));
  return rows;
}

}  // namespace vantorix::app::commands
