/*
 * Turns a partial camera file into the project's camera file, either on a finish with a known size
 * or later from what was left behind. Both ways rename the file first and record its name
 * afterwards, inside one project change, so a failed rename never leads to a record of a file that
 * is not there.
 */
#include "library/camera/camera_layer.h"

#include "common/file_descriptor.h"
#include "library/camera/camera_files.h"
#include "library/project/project_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::FileDescriptor;
using common::last_system_error;
using common::Result;

std::string incomplete(std::uint64_t on_disk, std::uint64_t expected) {
  return "The camera recording is incomplete (" + std::to_string(on_disk) + " of " + std::to_string(expected) +
         " bytes saved)";
}

// fsync works on the file, not on the descriptor that wrote it, so a newly opened one will do.
Result<void> flush_to_disk(const fs::path& path) {
  auto file = FileDescriptor::open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
  if (!file) return file.error();
  if (::fsync(file->get()) != 0) return last_system_error();
  return {};
}

Result<void> rename_file(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error) return AppError::file(error);
  return {};
}

}  // namespace

Result<Project> finish_camera_file(const Library& library, std::string_view id, std::string_view name,
                                   std::uint64_t expected_size) {
  return change_project(library, id, [&](Project& project, const fs::path& folder) -> Result<void> {
    const fs::path partial = partial_file_path(folder, name);
    std::error_code error;
    std::uint64_t on_disk = fs::file_size(partial, error);
    // A missing partial file counts as empty, so the message reads "0 of 1000 bytes saved".
    if (error) on_disk = 0;
    // The test for 0 is needed because a missing file would otherwise equal an expected size of 0
    // and pass.
    if (expected_size == 0 || on_disk != expected_size) return AppError::message(incomplete(on_disk, expected_size));
    // Flushed before the rename, so that the final name is not given to bytes still waiting to
    // reach the disk.
    if (auto flushed = flush_to_disk(partial); !flushed) return flushed.error();
    if (auto renamed = rename_file(partial, folder / name); !renamed) return renamed.error();
    project.files.camera = std::string(name);
    project.camera_error.reset();
    return {};
  });
}

std::optional<std::string> unfinished_camera_part(const Project& project, const fs::path& folder) {
  // A camera that gave up (`cameraError`) is not attached, whatever its partial file holds.
  if (project.mode != kModeScreenCamera || project.status != kStatusReady || project.files.camera ||
      project.camera_error) {
    return std::nullopt;
  }
  for (const std::string_view name : {kCameraMp4, kCameraWebm}) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(partial_file_path(folder, name), error);
    // On an error file_size returns the largest value, so `size > 0` alone would accept a missing
    // file.
    if (!error && size > 0) return std::string(name);
  }
  return std::nullopt;
}

Result<Project> promote_camera_part(const Library& library, std::string_view id) {
  return change_project(library, id, [](Project& project, const fs::path& folder) -> Result<void> {
    const auto name = unfinished_camera_part(project, folder);
    // Nothing to promote is a success, so a repeated call is harmless.
    if (!name) return {};
    if (auto renamed = rename_file(partial_file_path(folder, *name), folder / *name); !renamed) return renamed.error();
    // `camera_error` needs no reset: a name is found only when none is set.
    project.files.camera = *name;
    return {};
  });
}

}  // namespace vantorix::library
