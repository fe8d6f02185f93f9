/*
 * Checks and decodes what a command takes from its request, returning a failure as an error
 * result. Both header readers pass through one filter for visible text and copy the value out. The
 * image body is instead a view into the payload, which must outlive it.
 */
#include "app/dispatch/request_helpers.h"

#include "common/json/json.h"
#include "common/json/utf8.h"

#include <optional>

namespace vantorix::app {
namespace {

using common::AppError;

std::string missing(std::string_view name) { return "Missing " + std::string(name); }

// The value when present and made only of visible ASCII and tabs.
std::optional<std::string_view> visible_value(const RequestHeaders& headers, std::string_view name) {
  const std::string* value = headers.find(name);
  if (value == nullptr) return std::nullopt;
  for (unsigned char c : *value) {
    if ((c < 0x20 && c != '\t') || c >= 0x7F) return std::nullopt;
  }
  // Points into the string held by `headers`, so it lasts only as long as that entry.
  return std::string_view(*value);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

common::Result<std::string> required_header(const RequestHeaders& headers, std::string_view name) {
  auto value = visible_value(headers, name);
  if (!value) return AppError::message(missing(name));
  return std::string(*value);
}

common::Result<std::string> percent_decoded_header(const RequestHeaders& headers, std::string_view name) {
  auto value = visible_value(headers, name);
  if (!value) return AppError::message(missing(name));
  // The value is the first field "v=<value>" of a form, so it ends at its first "&".
  const std::string_view field = value->substr(0, value->find('&'));
  // The cut at "&" precedes decoding, so an escaped one stays data: "a%26b&c" gives "a&b".
  std::string bytes;
  bytes.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '+') {
      bytes.push_back(' ');
    } else if (field[i] == '%' && i + 2 < field.size() && hex_digit(field[i + 1]) >= 0 && hex_digit(field[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. The extra step of 2 skips the digits.
      bytes.push_back(static_cast<char>(hex_digit(field[i + 1]) * 16 + hex_digit(field[i + 2])));
      i += 2;
    } else {
      // An escape cut short, such as a final "%4", is kept as it stands.
      bytes.push_back(field[i]);
    }
  }
  // Repair waits for all the bytes, since one character may span several escapes: "%C3%A9" is a
  // single letter.
  return common::json::utf8_lossy(bytes);
}

common::Result<std::string_view> require_image_body(const Payload& payload) {
  const auto* raw = std::get_if<RawBytes>(&payload);
  if (raw == nullptr) return AppError::message(std::string(kExpectedImageBytes));
  if (raw->bytes.empty()) return AppError::message(std::string(kImageIsEmpty));
  return std::string_view(raw->bytes);
}

common::Result<void> require_main_window(std::string_view window_label) {
  if (window_label != "main") return AppError::message(std::string(kOnlyMainWindow));
  return {};
}

common::json::Value project_id_payload(std::string_view project_id) {
  common::json::Value payload = common::json::Value::object();
  payload.set("projectId", project_id);
  return payload;
}

}  // namespace vantorix::app
