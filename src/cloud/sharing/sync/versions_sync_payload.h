#pragma once

#include "common/json/value.h"
#include "library/project/project.h"

#include <optional>

// The versions of a project imported from a cloud video, as a sync of its edits sends them.
// Thread-safe: pure.
namespace vantorix::cloud {

// None for a project with no versions, no default version and no name for Main. Otherwise an
// object with `versions` (the entry of each version whose edit state is an object, in the
// project's order), `defaultVersionId` (the project's, else "main") and `mainVersionName` when
// the project names Main.
std::optional<common::json::Value> versions_sync_payload(const library::Project& project);

}  // namespace vantorix::cloud
