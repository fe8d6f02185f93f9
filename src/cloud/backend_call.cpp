/*
 * Posts a function call to the backend as JSON and interprets the JSON that comes back. Sending
 * fails only when no response arrives or its body does not parse; an HTTP error status is passed
 * on with its body. The reply readers then judge by the body's "status" and use the HTTP status
 * just to word a failure.
 */
#include "cloud/backend_call.h"

#include "cloud/http_status.h"
#include "common/white_space.h"

namespace vantorix::cloud {
namespace {

namespace json = common::json;

constexpr std::string_view kStackTraceStart = "\n    at ";
constexpr std::string_view kUncaughtError = "Uncaught Error: ";

std::string request_body(const BackendCall& call) {
  std::string body;
  json::Writer writer(body, json::Style::Compact);
  writer.begin_object();
  writer.key("path");
  writer.string(call.path);
  writer.key("args");
  writer.value(call.args);
  writer.key("format");
  writer.string("json");
  writer.end_object();
  return body;
}

bool is_success(const json::Value& body) {
  const json::Value* status = body.find("status");
  return status && status->is_string() && status->as_string() == "success";
}

std::string failed_text(long status) { return "Vantorix request failed (" + status_with_reason(status) + ")"; }

}  // namespace

// The token must already match call.scope, which is not read here.
common::Result<BackendReply> send_backend_call(const Cloud& cloud, std::string_view token, const BackendCall& call) {
  const settings::Settings settings = cloud_settings_snapshot(cloud);
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Post;
  request.url = settings.convex_url + "/api/" + std::string(call.kind);
  request.headers = {{"Authorization", "Bearer " + std::string(token)}, {"Content-Type", "application/json"}};
  request.body = request_body(call);
  auto response = cloud.http().send(request);
  if (!response) return response.error();
  auto body = json::parse(response->body);
  if (!body) {
    return common::AppError::message("Vantorix returned an unreadable response (" +
                                     status_with_reason(response->status) + ")");
  }
  return BackendReply{response->status, std::move(*body)};
}

common::Result<json::Value> reply_value(const BackendReply& reply) {
  if (!is_success(reply.body)) return common::AppError::message(cloud_error_text(reply.body, reply.status));
  const json::Value* value = reply.body.find("value");
  return value ? *value : json::Value(nullptr);
}

BackendOutcome reply_outcome(const BackendReply& reply) {
  if (is_success(reply.body)) {
    const json::Value* value = reply.body.find("value");
    return value ? *value : json::Value(nullptr);
  }
  const json::Value* data = reply.body.find("errorData");
  // A null errorData counts as absent, so such a reply still gets a worded failure.
  if (data && !data->is_null()) return BackendErrorData{*data};
  return common::AppError::message(cloud_error_text(reply.body, reply.status));
}

std::string cloud_error_text(const json::Value& reply, long status) {
  if (!reply.is_object()) return failed_text(status);
  if (const json::Value* data = reply.find("errorData")) {
    const std::string* text = data->string_if();
    // An object without a text "message" leaves no text here, and the search goes on to
    // errorMessage, as it does for blank text.
    if (data->is_object()) text = data->find("message") ? data->find("message")->string_if() : nullptr;
    if (text) {
      const std::string_view trimmed = common::trim_white_space(*text);
      if (!trimmed.empty()) return std::string(trimmed);
    }
  }
  if (const json::Value* message = reply.find("errorMessage"); message && message->is_string()) {
    std::string_view text = message->as_string();
    // The order of the cuts matters. "Server Error\nUncaught Error: Too long\n    at f" first
    // loses its stack trace, then everything through the last marker, leaving "Too long". Cutting
    // at the first line break before removing the marker would leave "Server Error" instead. A
    // text without a trace or marker passes these steps whole.
    text = text.substr(0, text.find(kStackTraceStart));
    if (const auto at = text.rfind(kUncaughtError); at != std::string_view::npos) {
      text.remove_prefix(at + kUncaughtError.size());
    }
    text = text.substr(0, text.find('\n'));
    return std::string(common::trim_white_space(text));
  }
  return failed_text(status);
}

}  // namespace vantorix::cloud
