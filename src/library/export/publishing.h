#pragma once

#include "common/result.h"
#include "library/export/rendered_video.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kProjectChangedBeforePublish = "The project changed. Try publishing again.";
inline constexpr std::string_view kVersionChangedBeforePublish = "The version changed. Try publishing again.";
inline constexpr std::string_view kProjectChangedWhileRendering =
    "The project changed while rendering. Publish again to include the latest edits.";
inline constexpr std::string_view kVersionChangedWhileRendering =
    "The version changed while rendering. Publish again to include the latest edits.";

// The publish state of the main edit and of each version: one finished file per edit, rendered
// by the interface for a given edit revision. begin_publish marks the edit "rendering" for a
// revision; finish_publish stores the file when the edit still has that revision ("ready");
// fail_publish records the failure of the revision being rendered ("error"). A `versionId` that
// is none, empty or "main" names the main edit.
//
// Each holds the library's lock from the read of `project.json` to its save, the files included,
// and answers the saved project's entry, built after the lock is released. Errors are the users'
// sentences, and the project's and version's lookups answer theirs (Unknown project, the
// version-not-found sentence …). Thread-safe.

// Refuses with kProjectChangedBeforePublish / kVersionChangedBeforePublish, writing nothing, when
// the edit's revision is not `edit_revision`. A render already under way is taken over.
common::Result<ProjectEntry> begin_publish(const Library& library, std::string_view id, std::uint64_t edit_revision,
                                           const std::optional<std::string>& version_id);

// Records the message (its first 500 characters) when `edit_revision` is the one rendering;
// otherwise changes nothing but still saves, so `updatedAt` moves either way.
common::Result<ProjectEntry> fail_publish(const Library& library, std::string_view id, std::uint64_t edit_revision,
                                          std::string_view message, const std::optional<std::string>& version_id);

// Stores the render as "published.<ext>" in the project folder, or in `versions/<id>/` for a
// version (created when missing), when the edit still has the rendered revision; otherwise
// kProjectChangedWhileRendering / kVersionChangedWhileRendering and nothing is written.
//
// The new file is written and recorded before the previous one goes, so the record names a file
// that exists at every moment: a failed write changes nothing (the state stays "rendering"), a
// failed save removes the new file again when its name is new. Only a previous file whose name
// publishing itself gives that edit ("published.mp4", ".mov" or ".webm" in the edit's own
// folder) is ever removed; any other name in the record is left on disk.
common::Result<ProjectEntry> finish_publish(const Library& library, const RenderedVideo& video);

}  // namespace vantorix::library
