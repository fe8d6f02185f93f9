/*
 * Saves a camera or thumbnail file sent with a request into a project's folder, or a thumbnail
 * into the folder of one version, and records its name. Headers and body are checked before the
 * store is asked for a change. Inside that change the file is written ahead of the field that
 * names it, so a failed write returns its error before the record is altered.
 */
#include "library/project/project_side_files.h"

#include "common/atomic_file.h"
#include "library/camera/camera_files.h"
#include "library/edit/edit_target.h"
#include "library/project/library_folder.h"
#include "library/project/project_id.h"
#include "library/project/project_store.h"
#include "library/versions/version_folder.h"
#include "library/versions/version_rules.h"

#include <algorithm>
#include <filesystem>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

// A name added here without the camera prefix would be recorded as the main edit's thumbnail,
// since the code below tells only those two kinds apart.
constexpr std::array<std::string_view, 4> kSideFileNames = {kCameraWebm, kCameraMp4, kThumbnailJpg, kThumbnailPng};
constexpr std::string_view kThumbnailPrefix = "thumbnail.";
constexpr std::string_view kCameraPrefix = "camera.";

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

}  // namespace

Result<ProjectEntry> write_project_file(const Library& library, const RawBodyRequest& request) {
  auto id = request.header(kProjectIdHeader);
  if (!id) return id.error();
  auto name = request.header(kFileNameHeader);
  if (!name) return name.error();
  // Only an exact match passes, so the name joined to the folders below is one of the fixed ones
  // and never a path chosen by the sender.
  if (std::find(kSideFileNames.begin(), kSideFileNames.end(), *name) == kSideFileNames.end()) {
    return message(kSideFileNameNotAllowed);
  }
  if (!request.bytes) return message(kExpectedFileBytes);
  if (!is_valid_project_id(*id)) return message(kUnknownProject);
  const auto version_id = request.optional_header(kVersionIdHeader);
  const bool is_for_version = !is_main_version_id(version_id);
  // The main edit takes each listed name, a version only thumbnails: `camera.mp4` sent with a
  // version id is refused here.
  if (is_for_version && (!is_valid_version_id(*version_id) || !name->starts_with(kThumbnailPrefix))) {
    return message(kOnlyThumbnailForVersion);
  }

  auto saved = change_project(library, *id, [&](Project& project, const fs::path& folder) -> Result<void> {
    if (!is_for_version) {
      // Once the file is written, the prefix picks the field: `camera.webm` goes to
      // `files.camera`, `thumbnail.png` to `files.thumbnail`.
      if (auto written = common::write_file_atomic(folder / *name, *request.bytes); !written) return written;
      (name->starts_with(kCameraPrefix) ? project.files.camera : project.files.thumbnail) = *name;
      return {};
    }
    // Looked up before any folder is prepared, so an id that matches no version leaves no folder
    // behind.
    auto version = find_version(project.versions, *version_id);
    if (!version) return version.error();
    auto version_files = version_folder(folder, *version_id);
    if (!version_files) return version_files.error();
    if (auto prepared = prepare_library_folder(library, *version_files, MissingLevels::Create); !prepared) {
      return prepared;
    }
    // A version's thumbnail is recorded with its folder and id in front, joined by `/`, unlike the
    // bare name kept for the main edit.
    if (auto written = common::write_file_atomic(*version_files / *name, *request.bytes); !written) return written;
    (*version)->thumbnail = std::string(kVersionsFolderName) + "/" + *version_id + "/" + *name;
    return {};
  });
  if (!saved) return saved.error();
  return build_project_entry(library, *std::move(saved));
}

}  // namespace vantorix::library
