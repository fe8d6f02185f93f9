#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/import/import_events.h"
#include "library/import/import_state.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kImportStopped = "The import stopped: ";

// The argument `request` of `import_video`. Other keys are ignored.
struct LocalImport {
  std::string path;                        // the screen video
  std::optional<std::string> camera_path;  // none, empty or white space: no camera layer
  std::optional<std::string> title;        // none or blank: the file's stem
};

constexpr auto json_record(json::Tag<LocalImport>) {
  using L = LocalImport;
  return json::record<L>("LocalImport", json::required("path", &L::path), json::optional("cameraPath", &L::camera_path),
                         json::optional("title", &L::title));
}

// Imports a video file of this computer, with an optional camera layer, as a new project. The
// files are checked first (validate_import_file, then "Choose a different file for the camera
// layer"): those refusals come before any project exists. Then the project is created
// ("importing"), "import-started" and "import-progress" "copying" are sent, the files are copied
// (or converted) into the project folder (copy_into_project), the copied screen file is probed,
// and the project becomes "ready"; "import-progress" "done" follows and the entry is the answer.
//
// A later failure marks the project "failed" with the sentence (mark_import_failed) and is the
// answer. Moved to the Trash meanwhile, the import stops, writes nothing more and answers "This
// project no longer exists". Stopped at exit (ImportState::exit_token), the project stays
// "importing" for the start-up repair. An unexpected end of the work is "The import stopped: {}"
// and marks the project failed with it.
//
// Blocks for as long as the copy takes: run on the pool for blocking work. Takes the library's
// lock only inside the project's creation and its final read-modify-write.
common::Result<ProjectEntry> import_video(const Library& library, const ImportState& imports,
                                          const LocalImport& request, const ImportEvents& events);

// A failed import's project becomes "failed" with the first 500 characters of the sentence,
// under the library's lock. A project that cannot be read is left alone, and a failed save is
// ignored: the start-up repair settles it. Never fails.
void mark_import_failed(const Library& library, std::string_view id, const common::AppError& error);

}  // namespace vantorix::library
