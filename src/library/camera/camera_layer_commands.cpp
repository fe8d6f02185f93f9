/*
 * Checks what a caller sends about a camera layer before the file and project operations act on
 * it. Pieces are appended first, then the layer is either finished or dropped; those two return
 * the changed project as an entry.
 */
#include "library/camera/camera_layer_commands.h"

#include "library/camera/camera_files.h"
#include "library/camera/camera_layer.h"
#include "library/export/raw_body_request.h"
#include "library/project/project_store.h"
#include "library/project/user_text.h"

#include <span>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

}  // namespace

// Headers and body are checked before the project is read, and the file is written last, so a
// refused request leaves the partial file as it was.
Result<std::uint64_t> append_camera_chunk(const Library& library, const CameraChunkRequest& request) {
  auto id = request.required_header(kProjectIdHeader);
  if (!id) return id.error();
  auto file_name = request.required_header(kFileNameHeader);
  if (!file_name) return file_name.error();
  // Only the two fixed names pass, so the path built from the name stays directly in the project
  // folder.
  auto name = check_camera_file_name(*file_name);
  if (!name) return name.error();
  auto offset_text = request.required_header(kOffsetHeader);
  if (!offset_text) return offset_text.error();
  const auto offset = parse_unsigned_header(*offset_text);
  if (!offset) return AppError::message(std::string(kInvalidOffset));
  if (!request.bytes) return AppError::message(std::string(kExpectedFileBytes));
  // Only the success of this read counts; the project itself is not used. A project that cannot be
  // read gets no partial file.
  if (auto project = read_project_file(library, *id); !project) return project.error();
  auto folder = project_dir_for_id(library, *id);
  if (!folder) return folder.error();
  return write_camera_chunk_at(partial_file_path(*folder, *name), *offset, std::as_bytes(std::span(*request.bytes)));
}

Result<ProjectEntry> finish_camera_layer(const Library& library, std::string_view id, std::string_view name,
                                         std::uint64_t size) {
  // finish_camera_file joins the name to the folder unchecked, so the check has to happen here.
  auto checked = check_camera_file_name(name);
  if (!checked) return checked.error();
  auto project = finish_camera_file(library, id, *checked, size);
  if (!project) return project.error();
  return build_project_entry(library, *std::move(project));
}

Result<ProjectEntry> drop_camera_layer(const Library& library, std::string_view id,
                                       const std::optional<std::string>& reason) {
  auto project = change_project(library, id, [&reason](Project& project, const fs::path& folder) -> Result<void> {
    project.files.camera.reset();
    // This also keeps unfinished_camera_part from attaching a partial file that could not be
    // removed below.
    if (project.mode == kModeScreenCamera) project.mode = kModeScreen;
    project.edit_state.reset();
    // Cleared first, so a drop without a reason does not keep an earlier one.
    project.camera_error.reset();
    if (reason) project.camera_error = first_characters(*reason, kMaxStoredSentenceCharacters);
    // Both names are tried, as the request does not say which was in use. Only partial files go; a
    // finished camera file stays in the folder, no longer named by the project.
    for (const std::string_view name : {kCameraMp4, kCameraWebm}) {
      // A partial file that is not there, or cannot go, changes nothing about dropping the layer.
      std::error_code ignored;
      fs::remove(partial_file_path(folder, name), ignored);
    }
    return {};
  });
  if (!project) return project.error();
  return build_project_entry(library, *std::move(project));
}

}  // namespace vantorix::library
