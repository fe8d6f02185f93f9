#pragma once

#include "common/result.h"
#include "platform/linux/portal_outcome.h"
#include "platform/linux/portal_restore_token.h"
#include "platform/linux/portal_screen_cast.h"

#include <functional>
#include <memory>

namespace vantorix::platform::linux {

// How a screen-cast session is started; the portal's own ScreenCastSession::start by default,
// another in tests.
using ScreenCastStarter =
    std::function<common::Result<std::unique_ptr<ScreenCastSession>, PortalError>(const ScreenCastRequest&)>;

// A session of one display, with the person's earlier permission where one is kept: the stored
// restore token is handed to the portal, and the token the portal gives back replaces it, so the
// person is asked once and not at every capture. A portal that fails the start while given a
// token (one it no longer honours) is asked again without it, and that token is forgotten.
common::Result<std::unique_ptr<ScreenCastSession>, PortalError> start_display_cast(
    const PortalRestoreToken& token, bool shows_cursor, const ScreenCastStarter& start = &ScreenCastSession::start);

}  // namespace vantorix::platform::linux
