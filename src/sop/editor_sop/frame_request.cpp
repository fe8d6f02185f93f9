/*
 * Turns the headers and body of a frame upload into a checked request, or into the sentence of the
 * first check that fails. Each header is read through one ASCII filter; the guide id and the role
 * can refuse the upload, while a bad width or height is only dropped. The image type comes from
 * the leading bytes of the body, not from anything the sender states.
 */
#include "sop/editor_sop/frame_request.h"

#include "sop/store/asset_store.h"

#include <algorithm>
#include <charconv>

namespace vantorix::sop {
namespace {

using common::AppError;

constexpr std::size_t kMaxSopIdBytes = 64;
constexpr std::uint32_t kMaxSide = 16384;

bool is_visible_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7e); });
}

// A header whose value is not visible ASCII counts as absent.
std::optional<std::string> visible_header(const FrameInput& input, std::string_view name) {
  auto value = input.header(name);
  if (!value || !is_visible_ascii(*value)) return std::nullopt;
  return value;
}

bool is_sop_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ';';
}

// 1 to 16384, an optional leading "+"; anything else is dropped.
std::optional<std::uint32_t> side_of(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  std::string_view text = *value;
  if (text.starts_with('+')) text.remove_prefix(1);
  std::uint32_t side = 0;
  // from_chars takes no "+" itself, hence the removal above, and it stops at the first character
  // that is no digit, hence the test of the end below. So "+640" gives 640, while "12px", "++5",
  // "-5", "0" and "16385" give none.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (side == 0 || side > kMaxSide) return std::nullopt;
  return side;
}

std::optional<FrameImageType> image_type_of(std::string_view bytes) {
  if (bytes.size() >= 8 && bytes.starts_with("\x89PNG\r\n\x1a\n")) return FrameImageType{"image/png", "png"};
  if (bytes.size() >= 3 && bytes.starts_with("\xff\xd8\xff")) return FrameImageType{"image/jpeg", "jpg"};
  // Bytes 4 to 7 hold the RIFF length and are skipped. The size test comes first because substr
  // throws when its start lies past the end.
  if (bytes.size() >= 13 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return FrameImageType{"image/webp", "webp"};
  return std::nullopt;
}

}  // namespace

common::Result<EditorFrameRequest> read_frame_request(const FrameInput& input) {
  if (!input.bytes) return AppError::message(std::string(kExpectedTheImageBytes));
  auto sop_id = visible_header(input, "x-sop-id");
  if (!sop_id || sop_id->empty() || sop_id->size() > kMaxSopIdBytes || !std::ranges::all_of(*sop_id, is_sop_id_char)) {
    return AppError::message(std::string(kMissingGuideId));
  }
  EditorFrameRequest request{.sop_id = *std::move(sop_id),
                       .width = side_of(visible_header(input, "x-width")),
                       .height = side_of(visible_header(input, "x-height")),
                       .role = "image",
                       .type = {}};
  // An absent or unreadable role keeps "image", but an empty one counts as present and is refused.
  if (auto role = visible_header(input, "x-role")) {
    if (*role != "image" && *role != "source") return AppError::message(std::string(kUnknownImageRole));
    request.role = *std::move(role);
  }
  if (input.bytes->empty() || input.bytes->size() > kMaxFrameBytes) return AppError::message(std::string(kFrameTooLarge));
  auto type = image_type_of(*input.bytes);
  if (!type) return AppError::message(std::string(kFrameNotImage));
  request.type = *type;
  return request;
}

}  // namespace vantorix::sop
