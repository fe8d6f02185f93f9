/*
 * Starts a display session with the stored token, and once more without it when the portal fails
 * the first start. Trouble with the token's file is only logged, so it never costs the caller a
 * session that did start.
 */
#include "platform/linux/portal_permission.h"

#include <cstdio>

namespace vantorix::platform::linux {

common::Result<std::unique_ptr<ScreenCastSession>, PortalError> start_display_cast(const PortalRestoreToken& token,
                                                                                   bool shows_cursor,
                                                                                   const ScreenCastStarter& start) {
  ScreenCastRequest request{
      .source_types = kSourceMonitor, .shows_cursor = shows_cursor, .restore_token = token.load()};
  auto session = start(request);
  // Declined is the person's answer and must not lead to a second dialog. Without a token the
  // second request would equal the first, so it is not made.
  if (!session && session.error().failure == PortalFailure::Failed && request.restore_token) {
    if (auto forgotten = token.forget(); !forgotten) {
      std::fprintf(stderr, "[capture] the screen-sharing token could not be forgotten: %s\n",
                   forgotten.error().display().c_str());
    }
    request.restore_token.reset();
    session = start(request);
  }
  if (!session) return session.error();
  if (const auto& next = (*session)->restore_token()) {
    if (auto stored = token.store(*next); !stored) {
      // The capture goes on; only the next one asks the person again.
      std::fprintf(stderr, "[capture] the screen-sharing token could not be kept: %s\n",
                   stored.error().display().c_str());
    }
  }
  return session;
}

}  // namespace vantorix::platform::linux
