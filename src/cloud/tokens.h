#pragma once

#include "cloud/backend_call.h"
#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/result.h"

#include <chrono>
#include <string>
#include <utility>

// Backend access tokens per organisation scope: in session mode from the stored session at the
// web application's endpoints, in sign-in window mode from the hidden window's page. Requests
// are served one at a time in arrival order: each holds the token lock across its network calls
// and its wait for the window. Cached tokens are reused for 599 s of time awake (session) or
// 29 s (window).
// Thread-safe; every call blocks (run on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kSignInFirst = "Sign in to Vantorix first";
inline constexpr std::string_view kSessionEnded = "Your Vantorix session ended. Sign in again.";
inline constexpr std::string_view kSignInUnavailable = "Sign-in is unavailable";
// How long a backend call lets the sign-in window answer; account commands allow 12 s.
inline constexpr std::chrono::seconds kBackendWindowWait{20};

// The scope the account is in now.
TenantScope current_tenant_scope(const Cloud& cloud);

// A token for the scope; `window_wait` bounds the wait for the sign-in window's answer.
common::Result<std::string> access_token_for_tenant(const Cloud& cloud, const TenantScope& scope,
                                                    std::chrono::milliseconds window_wait);

// A token for the scope the account is in, with that scope; tried again (three times in all)
// when the scope changed while the token was obtained.
common::Result<std::pair<std::string, TenantScope>> active_tenant_token(const Cloud& cloud,
                                                                        std::chrono::milliseconds window_wait);
common::Result<std::string> active_access_token(const Cloud& cloud, std::chrono::milliseconds window_wait);

// The token for a backend call: for the named scope, else the active one (window wait 20 s).
common::Result<std::string> bearer_token_for_call(const Cloud& cloud, const std::optional<TenantScope>& scope);

// One backend function call: token, request, reply. Nothing is sent when no token comes.
common::Result<common::json::Value> call_cloud_function(const Cloud& cloud, const BackendCall& call);
// The same, handing on structured error data of the function.
BackendOutcome post_cloud_function(const Cloud& cloud, const BackendCall& call);

template <class T>
common::Result<T> call_cloud_function_as(const Cloud& cloud, const BackendCall& call) {
  auto token = bearer_token_for_call(cloud, call.scope);
  if (!token) return token.error();
  auto reply = send_backend_call(cloud, *token, call);
  if (!reply) return reply.error();
  return reply_record<T>(*reply);
}
inline common::Result<CreateResult> call_cloud_function_create(const Cloud& cloud, const BackendCall& call) {
  return call_cloud_function_as<CreateResult>(cloud, call);
}
inline common::Result<VisibilityResult> call_cloud_function_visibility(const Cloud& cloud, const BackendCall& call) {
  return call_cloud_function_as<VisibilityResult>(cloud, call);
}

}  // namespace vantorix::cloud
