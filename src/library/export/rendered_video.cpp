/*
 * Turns the headers and raw body of one request into a RenderedVideo, or into the first error met.
 * The reader takes each header's text through the request's callbacks and hands it to a small
 * parser, then checks the body, and last the form of the project id and version id. The text
 * fields are copied, while the body stays a view, so the result must not outlive the request's
 * bytes.
 */
#include "library/export/rendered_video.h"

#include "common/white_space.h"
#include "library/export/audio_ranges.h"
#include "library/project/project_id.h"
#include "library/project/project_store.h"
#include "library/versions/version_rules.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vantorix::library {
namespace {

using common::AppError;
using common::Result;

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

}  // namespace

std::optional<std::uint64_t> parse_duration_header(std::string_view text) {
  const bool has_plus = text.starts_with('+');
  if (has_plus) text.remove_prefix(1);
  // from_chars reads a "-" but never a "+", so "+-3" must be refused here.
  if (text.empty() || (has_plus && text.front() == '-')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checked before the range error because from_chars moves its end past the whole number even
  // when the value does not fit: "1e999x" is refused here, while "1e999" goes on to be clamped.
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // A number past the doubles: far below 1 when its exponent is negative (0 ms either way), else
    // huge, and made 0 when negative.
    const std::size_t exponent = text.find_first_of("eE");
    const bool is_tiny = exponent != std::string_view::npos && text.substr(exponent + 1).starts_with('-');
    if (is_tiny || text.front() == '-') return 0;
    return std::numeric_limits<std::uint64_t>::max();
  }
  if (error != std::errc()) return std::nullopt;
  // NaN compares false with everything, so it needs its own test. Both cases must leave before the
  // cast below, which is undefined for NaN and for values of -1 or less.
  if (std::isnan(value) || value <= 0) return 0;
  const double rounded = std::round(value);
  // 2^64 is exactly representable; every double below it converts without overflow.
  if (rounded >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rounded);
}

std::string_view media_type_of(std::string_view mime_type) {
  // Without a ";" find gives npos, and substr then keeps the whole text.
  return common::trim_white_space(mime_type.substr(0, mime_type.find(';')));
}

std::string_view published_extension(std::string_view media_type) {
  if (media_type == "video/quicktime") return "mov";
  if (media_type == "video/webm") return "webm";
  return "mp4";
}

Result<RenderedVideo> read_rendered_video(const RawBodyRequest& request) {
  RenderedVideo video;
  auto id = request.header(kProjectIdHeader);
  if (!id) return id.error();
  video.project_id = std::move(*id);

  auto revision_text = request.header(kEditRevisionHeader);
  if (!revision_text) return revision_text.error();
  const auto revision = parse_unsigned_header(*revision_text);
  if (!revision) return message(kInvalidEditRevision);
  video.edit_revision = *revision;

  auto duration_text = request.header(kDurationHeader);
  if (!duration_text) return duration_text.error();
  const auto duration = parse_duration_header(*duration_text);
  if (!duration) return message(kInvalidDuration);
  video.duration_ms = *duration;

  auto mime_type = request.header(kMimeTypeHeader);
  if (!mime_type) return mime_type.error();
  video.media_type = media_type_of(*mime_type);

  // An absent header leaves the ranges unset, but one that is sent and cannot be parsed fails the
  // whole read.
  if (const auto ranges_text = request.optional_header(kAudioRangesHeader)) {
    auto ranges = parse_audio_ranges_header(*ranges_text);
    if (!ranges) return ranges.error();
    video.audio_ranges = std::move(*ranges);
  }

  if (!request.bytes) return message(kExpectedFileBytes);
  if (request.bytes->empty()) return message(kRenderedVideoEmpty);
  video.bytes = *request.bytes;

  // The id was read first but its form is judged only now, so a request with both a malformed id
  // and an empty body reports the empty body.
  if (!is_valid_project_id(video.project_id)) return message(kUnknownProject);

  const auto version_id = request.optional_header(kVersionIdHeader);
  if (!is_main_version_id(version_id)) {
    // Dereferencing relies on an absent id having counted as the main edit above.
    if (!is_valid_version_id(*version_id)) return message(kInvalidVersion);
    video.version_id = *version_id;
  }
  return video;
}

}  // namespace vantorix::library
