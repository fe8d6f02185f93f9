/*
 * Relays a named call to a backend function described by a row of the fixed tables, and tells
 * picture types by their bytes. A call's arguments are first cut down to the keys its row lists,
 * then posted with the row's kind and path. The outcome is folded into one reply shape, so error
 * data from the function still comes back as a successful Result, while other failures stay
 * errors. Nothing here keeps state between calls.
 */
#include "agents/cloud_calls.h"

#include "cloud/backend_call.h"
#include "cloud/tokens.h"

#include <cstring>
#include <variant>

namespace vantorix::agents {
namespace {

using common::AppError;
using common::Result;

// The size test runs first, so memcmp never reads past the end of short input.
bool begins_with(std::span<const std::byte> bytes, std::size_t at, std::string_view signature) {
  return bytes.size() >= at + signature.size() &&
         std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

json::Value reply(bool ok, json::Value value) {
  return json::Value::object({{"ok", json::Value(ok)}, {ok ? "value" : "error", std::move(value)}});
}

}  // namespace

Result<json::Value> filter_call_arguments(const json::Value& arguments, std::span<const std::string_view> allowed) {
  if (arguments.is_null()) return json::Value::object();
  if (!arguments.is_object()) return AppError::message(std::string(kExpectedAnObjectOfArguments));
  json::Value kept = json::Value::object();
  for (std::string_view key : allowed) {
    // Keys fill the array from the front, so the first empty place ends the list: {"jobId"} is
    // followed by seven empty ones.
    if (key.empty()) break;
    const json::Value* value = arguments.find(key);
    if (value != nullptr && !value->is_null()) kept.set(std::string(key), *value);
  }
  return kept;
}

std::optional<std::pair<std::string_view, std::string_view>> image_mime_type(std::span<const std::byte> bytes) {
  using namespace std::string_view_literals;
  if (begins_with(bytes, 0, "\x89PNG\r\n\x1A\n"sv)) return std::pair{"image/png"sv, "png"sv};
  if (begins_with(bytes, 0, "\xFF\xD8\xFF"sv)) return std::pair{"image/jpeg"sv, "jpg"sv};
  // Bytes 4 to 7 lie between the two marks and are not compared. "WEBP" ends at byte 12, so 13
  // asks for at least one byte after it.
  if (bytes.size() >= 13 && begins_with(bytes, 0, "RIFF"sv) && begins_with(bytes, 8, "WEBP"sv)) {
    return std::pair{"image/webp"sv, "webp"sv};
  }
  return std::nullopt;
}

std::span<const CloudOperation> media_operations() { return detail::kMediaOperations; }
std::span<const CloudOperation> bug_operations() { return detail::kBugOperations; }
std::span<const CloudOperation> doc_operations() { return detail::kDocOperations; }

Result<json::Value> call_cloud_operation(const cloud::Cloud& cloud, const CloudOperation& operation,
                                         const json::Value& arguments) {
  auto filtered = filter_call_arguments(arguments, operation.keys);
  // Returning here keeps refused arguments from reaching the network.
  if (!filtered) return filtered.error();
  // No scope named: the organisation the account works in now.
  cloud::BackendOutcome outcome =
      cloud::post_cloud_function(cloud, cloud::BackendCall{operation.kind, operation.path, std::move(*filtered), {}});
  if (auto* value = std::get_if<json::Value>(&outcome)) return reply(true, std::move(*value));
  if (auto* data = std::get_if<cloud::BackendErrorData>(&outcome)) return reply(false, std::move(data->data));
  return std::get<AppError>(std::move(outcome));
}

}  // namespace vantorix::agents
