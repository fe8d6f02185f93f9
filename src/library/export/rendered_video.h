#pragma once

#include "common/result.h"
#include "library/export/published_file.h"
#include "library/export/raw_body_request.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

inline constexpr std::string_view kEditRevisionHeader = "x-edit-revision";
inline constexpr std::string_view kDurationHeader = "x-duration-ms";
inline constexpr std::string_view kMimeTypeHeader = "x-mime-type";
inline constexpr std::string_view kInvalidEditRevision = "Invalid edit revision";
inline constexpr std::string_view kInvalidDuration = "Invalid duration";
inline constexpr std::string_view kRenderedVideoEmpty = "The rendered video is empty";
inline constexpr std::string_view kInvalidVersion = "Invalid version";

// A finished render for publishing, read from its request. The bytes stay the request's.
struct RenderedVideo {
  std::string project_id;  // a valid project id
  std::uint64_t edit_revision = 0;
  std::uint64_t duration_ms = 0;
  std::string media_type;                                // "video/webm" of "video/webm;codecs=vp9"
  std::optional<std::vector<SourceRange>> audio_ranges;  // none: the header was not sent
  std::optional<std::string> version_id;                 // none: the main edit
  std::string_view bytes;
};

// Thread-safe: pure functions.

// A duration header's decimal number ("1234.5", "1e3", "inf" and "NaN" included, one optional
// "+") in whole milliseconds: rounded half away from zero, negative and NaN made 0, past the
// 64-bit range made its largest value. None when the text is not such a number.
std::optional<std::uint64_t> parse_duration_header(std::string_view text);

// The media type of a `Content-Type`-like text: the part before the first ";", trimmed.
std::string_view media_type_of(std::string_view mime_type);

// The published file's extension for a media type, compared exactly: "mov" for
// "video/quicktime", "webm" for "video/webm", "mp4" for anything else.
std::string_view published_extension(std::string_view media_type);

// Reads and checks, in this order: x-project-id, x-edit-revision, x-duration-ms, x-mime-type,
// x-audio-ranges (optional), the raw body and that it is not empty, the project id's form, and
// x-version-id (optional; absent, empty or "main" is the main edit, anything else must be a
// version id: "Invalid version"). The first failure is the answer.
common::Result<RenderedVideo> read_rendered_video(const RawBodyRequest& request);

}  // namespace vantorix::library
