#pragma once

#include <string_view>

namespace vantorix::platform::linux {

inline constexpr std::string_view kSignedForAnotherVersion = "The signature is for another version";

// Whether a release signature's trusted comment vouches for `version`: one of its tab-separated
// fields is "file:vantorix-<version>.tar.gz" (what the release tooling signs) or
// "version:<version>". A valid signature of an older release then cannot be offered as a newer
// one, because the manifest's version is not signed and the trusted comment is.
// Thread-safe: pure.
bool names_release_version(std::string_view trusted_comment, std::string_view version);

}  // namespace vantorix::platform::linux
