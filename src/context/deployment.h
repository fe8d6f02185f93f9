#pragma once

#include "context/permission_authority.h"

#include <string_view>

// The product's own web application and backend deployment that this build talks to, fixed at
// build time: secure addresses without a trailing "/".
namespace vantorix::context {

inline constexpr std::string_view kProductionWebUrl = "https://app.vantorix.com";
inline constexpr std::string_view kProductionConvexUrl = "https://vantorix.convex.cloud";

// A development build (cmake -DVANTORIX_DEVELOPMENT_BUILD=ON) also takes sign-in tokens from the
// web application's development server on this machine.
inline constexpr DevelopmentServer kDevelopmentServer =
    VANTORIX_DEVELOPMENT_BUILD ? DevelopmentServer::Granted : DevelopmentServer::Refused;

}  // namespace vantorix::context
