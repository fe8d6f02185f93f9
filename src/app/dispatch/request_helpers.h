#pragma once

#include "app/dispatch/command_request.h"
#include "common/json/value.h"
#include "common/result.h"

#include <string>
#include <string_view>

// Helpers that raw-body and window-restricted commands share. Pure functions; any thread.
namespace vantorix::app {

inline constexpr std::string_view kExpectedImageBytes = "Expected image bytes";
inline constexpr std::string_view kImageIsEmpty = "The image is empty";
inline constexpr std::string_view kOnlyMainWindow = "Only the Vantorix window can do that";

// The header's value unchanged. Fails with "Missing {name}" when it is absent, or when a byte is
// below 0x20 (tab excepted) or 0x7F and above: a value that is not visible ASCII counts as absent.
common::Result<std::string> required_header(const RequestHeaders& headers, std::string_view name);

// The header's value decoded as one field of a form (x-www-form-urlencoded): "+" is a space,
// "%XX" a byte, other "%" kept; the value ends at the first unencoded "&"; invalid UTF-8 becomes
// U+FFFD. Fails as required_header does.
common::Result<std::string> percent_decoded_header(const RequestHeaders& headers, std::string_view name);

// The body's bytes: "Expected image bytes" for a JSON payload, "The image is empty" for none.
common::Result<std::string_view> require_image_body(const Payload& payload);

// Succeeds only for the label "main", exactly.
common::Result<void> require_main_window(std::string_view window_label);

// {"projectId":"<id>"}, the payload of "open-project".
common::json::Value project_id_payload(std::string_view project_id);

}  // namespace vantorix::app
