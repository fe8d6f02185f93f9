#pragma once

#include "common/result.h"
#include "library/edit/edit_target.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "settings/agent_history.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

// Snapshots kept per edit target; older ones are dropped at the next write.
inline constexpr std::size_t kMaxSnapshots = 50;
inline constexpr std::size_t kMaxSummaryCharacters = 500;

// One entry of an edit history: the state a change replaced (null when the target had none), so
// that it can be brought back; newest first in the file.
using settings::Snapshot;

// Each edit target has its own history: `agent-history.json` in the project folder for Main, in
// the version's folder for a version. Thread-safe; writes happen under the library's lock, in the
// same read-modify-write as the `project.json` they belong to, and before it is saved.

// Where the target's history lies; the version-not-found sentence for a malformed version id.
common::Result<std::filesystem::path> edit_history_path(const std::filesystem::path& project_folder,
                                                        const EditTarget& target);

// The target's snapshots, newest first. A file that is missing, unreadable or not a valid history
// (one malformed snapshot included) is an empty history: it is replaced by the next write.
std::vector<Snapshot> read_edit_history(const std::filesystem::path& project_folder, const EditTarget& target);

// Keeps the first kMaxSnapshots, creates the file's folders when missing and replaces the file
// atomically. A file error, or the version-not-found sentence for a malformed version id.
common::Result<void> write_edit_history(const Library& library, const LibraryLock& lock,
                                        const std::filesystem::path& project_folder, const EditTarget& target,
                                        std::vector<Snapshot> snapshots);

// A snapshot of the target's current edit, taken now with a new id and the summary cut to
// kMaxSummaryCharacters; the version-not-found sentence for a version the project lacks.
common::Result<Snapshot> make_edit_snapshot(const Project& project, const EditTarget& target,
                                            std::optional<std::uint64_t> revision_after, std::string_view summary);

// Puts the snapshot first, as the newest.
void push_snapshot_first(std::vector<Snapshot>& snapshots, Snapshot snapshot);

}  // namespace vantorix::library
