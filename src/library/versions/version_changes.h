#pragma once

#include "common/json/value.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kInvalidVersionChanges = "Invalid version changes";
inline constexpr std::string_view kMainCannotBeDeleted =
    "Main is the recording's own edit and cannot be deleted. Delete the recording instead.";

// Changes of one version, or of Main for the id "main". Each is one read-modify-write under the
// library's lock and answers with the entry built after it; a failing check ends the call before
// anything is saved. Short: run on the main thread.

// Applies the properties the patch (an object, else "Invalid version changes") lists. Main takes
// `name` (a name equal to "Main" removes the stored one) and `exportSettings`. A version takes
// `name` (blank keeps it), `title` (a text is trimmed and cut, anything else removes it),
// `captionStyle` (which raises the version's revision, since renders show it), `exportSettings`
// and `order` (an integer of at least 0, capped at 2^32 - 1; other values are ignored); its
// `updatedAt` moves whatever the patch holds. Other keys are ignored.
common::Result<ProjectEntry> update_version(const Library& library, std::string_view id, std::string_view version_id,
                                            const common::json::Value& patch);

// Makes the version the one the recording's shared link plays; "main" removes the choice.
common::Result<ProjectEntry> set_default_version(const Library& library, std::string_view id,
                                                 std::string_view version_id);

// Removes the version, its place as default and then its folder with everything in it (a link in
// its place is removed as a link; a folder that cannot be removed stays behind unreported). Main
// cannot be deleted, and a malformed id is refused before any file is touched. The folder goes
// while the lock is still held, so a version created again under the same id never loses files.
common::Result<ProjectEntry> delete_version(const Library& library, std::string_view id, std::string_view version_id);

}  // namespace vantorix::library
