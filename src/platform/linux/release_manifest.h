#pragma once

#include "common/result.h"
#include "platform/updater.h"

#include <optional>
#include <string_view>

namespace vantorix::platform::linux {

// This build's key in the manifest's "platforms" object ("linux-x86_64").
std::string_view release_platform_key();

// Reads a release manifest, {"version", "notes", "pub_date", "platforms": {"<platform>": {"url",
// "signature"}}}: the release when its version is newer than `current_version`, none when it is
// not. Fails with a sentence when the text is no JSON object, its version is missing or not a
// version, this platform is missing, or its address is not https.
// Thread-safe: a pure function.
common::Result<std::optional<ReleaseUpdate>> read_release_manifest(std::string_view text, std::string_view current_version,
                                                                   std::string_view platform_key);

// Whether `candidate` is a later version than `current` ("1.10.0" after "1.9.2"; a pre-release
// "2.0.0-beta.1" before "2.0.0"); none when either is not a version.
std::optional<bool> is_newer_version(std::string_view candidate, std::string_view current);

}  // namespace vantorix::platform::linux
