/*
 * Binds the project and camera-layer commands to the library, which does the work. Rows whose
 * library function takes plain arguments point straight at it; two wrappers cover the rest, one to
 * announce a rename to the windows and one to unpack a raw request body. list_projects is the
 * single blocking task, and the other rows are handled in place.
 */
#include "app/commands/library_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/dispatch/request_helpers.h"
#include "app/startup/application.h"
#include "library/camera/camera_layer_commands.h"
#include "library/project/library.h"
#include "library/project/project_commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using library::Library;

// The event is sent from a callback handed to the library, so the library, not this wrapper,
// decides when a rename counts as done.
auto rename_project(Application& app, const Library& library, std::string id, std::string title) {
  // Sending does not wait for delivery, and a window that misses the event reads the project again.
  return library::rename_project(library, id, title, [&app](const library::ProjectRenamed& renamed) {
    app.events().emit(library::kProjectRenamedEvent, json::to_value(renamed));
  });
}

auto append_camera_chunk(const Library& library, CommandRequest& request) {
  // A payload that isn't raw bytes gives a null pointer here and reaches the library as no body at
  // all. An empty raw body stays a present view of length zero, so the two cases can be told
  // apart. The view and the header reader both point into `request` and are good only while it
  // lives.
  const auto* raw = std::get_if<RawBytes>(&request.payload);
  return library::append_camera_chunk(
      library, {[&request](std::string_view name) { return required_header(request.headers, name); },
                raw ? std::optional<std::string_view>(raw->bytes) : std::nullopt});
}

}  // namespace

std::vector<CommandSpec> library_commands() {
  constexpr auto library = state<Library>("Library");
  // One binding shared by the rows that take a project id, so they agree on the argument's name.
  const auto id = arg<std::string>("id");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("library_dir", &library::library_dir, library));
  rows.push_back(task("list_projects", &library::list_projects, library).blocking());
  rows.push_back(in_place("get_project", &library::get_project, library, id));
  rows.push_back(in_place("rename_project", &rename_project, application, library, id, arg<std::string>("title")));
  rows.push_back(in_place("set_project_description", &library::set_project_description, library, id,
                          arg<std::string>("description")));
  rows.push_back(
      in_place("save_project_script", &library::save_project_script, library, id, optional_arg<json::Value>("script")));
  rows.push_back(in_place("delete_project", &library::delete_project, library, id));
  // The bytes fill the body, so the project id, file name and offset travel as headers.
  rows.push_back(in_place("append_camera_chunk", &append_camera_chunk, library, raw_request)
                     .reads_headers({library::kProjectIdHeader, library::kFileNameHeader, library::kOffsetHeader}));
  rows.push_back(in_place("finish_camera_layer", &library::finish_camera_layer, library, id, arg<std::string>("name"),
                          arg<std::uint64_t>("size")));
  // The reason may be left out, while the project id may not.
  rows.push_back(
      in_place("drop_camera_layer", &library::drop_camera_layer, library, id, optional_arg<std::string>("reason")));
  return rows;
}

}  // namespace vantorix::app::commands
