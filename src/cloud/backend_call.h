#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/json/json.h"
#include "common/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Function calls to the backend deployment: POST "{convexUrl}/api/{kind}" with the function's
// path, its arguments and "format": "json", authorised with an access token for an organisation
// scope. Success is the reply's "status" of "success", never the HTTP status.
// Thread-safe; every call blocks its thread on the network (run on the pool for blocking work).
namespace vantorix::cloud {

struct BackendCall {
  std::string_view kind;  // "query", "mutation" or "action"
  std::string_view path;  // "module:function"
  common::json::Value args;
  // None: the scope the account is in.
  std::optional<TenantScope> scope;
};

// Structured error data thrown by the function, of whatever JSON kind.
struct BackendErrorData {
  common::json::Value data;
};

// A value, the function's error data, or a failure with its sentence.
using BackendOutcome = std::variant<common::json::Value, BackendErrorData, common::AppError>;

// The reply value of "videoActions:create".
struct CreateResult {
  std::string video_id;
  friend bool operator==(const CreateResult&, const CreateResult&) = default;
};
constexpr auto json_record(json::Tag<CreateResult>) {
  return json::record<CreateResult>("CreateResult", json::required("videoId", &CreateResult::video_id));
}

// The reply value of "videoShares:setVisibility".
struct VisibilityResult {
  std::optional<std::string> share_token;
  friend bool operator==(const VisibilityResult&, const VisibilityResult&) = default;
};
constexpr auto json_record(json::Tag<VisibilityResult>) {
  return json::record<VisibilityResult>("VisibilityResult",
                                        json::optional("shareToken", &VisibilityResult::share_token));
}

// The answer to one call: its HTTP status and its body, which was JSON.
struct BackendReply {
  long status = 0;
  common::json::Value body;
};

// Sends the call with a token already obtained. Fails with "Network error: {}" when no answer
// came, and "Vantorix returned an unreadable response ({status})" when the body is not JSON.
common::Result<BackendReply> send_backend_call(const Cloud& cloud, std::string_view token, const BackendCall& call);

// The function's value (null when absent) when the reply says "success"; else the failure that
// cloud_error_text words.
common::Result<common::json::Value> reply_value(const BackendReply& reply);

// As reply_value, except that an error reply with error data (present and not null) hands
// that data on.
BackendOutcome reply_outcome(const BackendReply& reply);

// The value read as the record T; a value that does not fit is the project-data error.
template <class T>
common::Result<T> reply_record(const BackendReply& reply) {
  auto value = reply_value(reply);
  if (!value) return value.error();
  auto record = common::json::from_value<T>(*value);
  if (!record) return common::AppError::project_data(record.error());
  return std::move(*record);
}

// The sentence for a failed call: the backend's own message (errorData's message or text, else
// the first line of errorMessage after any "Uncaught Error: " and before its stack trace), else
// "Vantorix request failed ({status})".
std::string cloud_error_text(const common::json::Value& reply, long status);

}  // namespace vantorix::cloud
