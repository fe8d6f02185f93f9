#pragma once

#include <string_view>

// The product's own web application and backend deployment that this build talks to, fixed at
// build time: secure addresses without a trailing "/".
namespace vantorix::context {

inline constexpr std::string_view kProductionWebUrl = "https://app.vantorix.com";
inline constexpr std::string_view kProductionConvexUrl = "https://vantorix.convex.cloud";

}  // namespace vantorix::context
