#pragma once

#include "common/json/value.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantorix::library {

inline constexpr std::string_view kInvalidEditState = "Invalid edit state";
inline constexpr std::string_view kReplacedFromEditor = "Replaced from the editor by a version with unsaved changes";

// "This project changed outside the editor (now at revision {stored}, the editor has {base})."
std::string changed_outside_editor(std::uint64_t stored_revision, std::uint64_t base_revision);

// The editor's saves. Each is one read-modify-write of `project.json` under the library's lock:
// the edit state must be a JSON object ("Invalid edit state", nothing read or written); when
// `base_revision` is given it must be the target's stored revision, else the save is refused with
// the changed-outside-the-editor sentence, unless `overwrite` is true: then the stored state is
// first kept as a snapshot in the target's edit history (summary kReplacedFromEditor, no revision
// after; a failed history write fails the save). The state is stored in the current form with
// the zoom effects as sent, the target's revision one higher. Without `base_revision` nothing is
// compared and no snapshot is taken. The reply entry is built after the lock is released.
// Short: run on the main thread. No event is sent; the editor takes the reply as its new base.

// Saves the recording's own edit (Main).
common::Result<ProjectEntry> save_project_edits(const Library& library, std::string_view id,
                                                const common::json::Value& edit_state,
                                                std::vector<common::json::Value> zoom_effects,
                                                std::optional<std::uint64_t> base_revision,
                                                std::optional<bool> overwrite);

// Saves Main for the version id "main" and otherwise the version with exactly that id ("" has
// none); a version's `updatedAt` moves too, and its overwrite snapshot goes to its own history.
common::Result<ProjectEntry> save_version_edits(const Library& library, std::string_view id,
                                                std::string_view version_id, const common::json::Value& edit_state,
                                                std::vector<common::json::Value> zoom_effects,
                                                std::optional<std::uint64_t> base_revision,
                                                std::optional<bool> overwrite);

}  // namespace vantorix::library
