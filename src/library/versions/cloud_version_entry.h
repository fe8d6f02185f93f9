#pragma once

#include "common/json/value.h"
#include "library/versions/project_version.h"

#include <cstdint>
#include <optional>

namespace vantorix::library {

// A version of a cloud video, as the web application lists it, made a new version of the local
// copy: none when its `versionId` is no version id other than "main" or its `editState` is no
// object. The name is normalised, the edit state upgraded; `title`, `captionStyle` and
// `exportSettings` are taken as they are; the entry's `editRevision` becomes `webRevision`; its
// own `editRevision` is 0 and both times are `now_ms`. Thread-safe: pure.
std::optional<ProjectVersion> version_from_cloud_entry(const common::json::Value& entry, std::uint64_t now_ms);

}  // namespace vantorix::library
