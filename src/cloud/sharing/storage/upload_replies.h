#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The backend's answers in a multipart upload session: what "multipartUploads:begin" and
// "multipartUploads:signPart" give. Each reads a JSON object (other keys ignored) or an array of
// the fields in order, and fails with the JSON reader's texts.
// Thread-safe: pure functions.
namespace vantorix::cloud {

namespace json = common::json;

// A count that the backend may write as any JSON number: taken as a double, it must be finite,
// not negative, not above 2^64 and whole (5242880 and 5242880.0 alike); 2^64 itself becomes the
// largest 64-bit value. Anything else fails with "expected a whole number, got {}".
struct WholeNumber {
  std::uint64_t value = 0;
  friend bool operator==(const WholeNumber&, const WholeNumber&) = default;
};

// The count the number stands for, or none when it is not one.
std::optional<std::uint64_t> whole_number_of(double number);
// The reader's message for a number that is not a count.
std::string not_a_whole_number(double number);

}  // namespace vantorix::cloud

namespace vantorix::common::json {

template <>
struct Codec<cloud::WholeNumber> {
  static std::string expected() { return "f64"; }
  template <class Reader>
  static bool read(Reader& r, cloud::WholeNumber& out) {
    double number = 0;
    if (!Codec<double>::read(r, number)) return false;
    const auto whole = cloud::whole_number_of(number);
    if (!whole) return r.fail(cloud::not_a_whole_number(number));
    out.value = *whole;
    return true;
  }
};

}  // namespace vantorix::common::json

namespace vantorix::cloud {

// The upload session and how the file is cut: every part but the last is `part_size_bytes`.
struct BeginResult {
  std::string session_id;
  WholeNumber part_size_bytes;
  WholeNumber part_count;
  friend bool operator==(const BeginResult&, const BeginResult&) = default;
};
constexpr auto json_record(json::Tag<BeginResult>) {
  return json::record<BeginResult>("BeginResult", json::required("sessionId", &BeginResult::session_id),
                                   json::required("partSizeBytes", &BeginResult::part_size_bytes),
                                   json::required("partCount", &BeginResult::part_count));
}

// The signed address to which one part is PUT.
struct Signed {
  std::string url;
  friend bool operator==(const Signed&, const Signed&) = default;
};
constexpr auto json_record(json::Tag<Signed>) {
  return json::record<Signed>("Signed", json::required("url", &Signed::url));
}

json::ReadResult<BeginResult> read_begin_upload_reply(const json::Value& value);
json::ReadResult<std::uint64_t> read_whole_number(const json::Value& value);
json::ReadResult<Signed> read_signed_part_reply(const json::Value& value);

}  // namespace vantorix::cloud
