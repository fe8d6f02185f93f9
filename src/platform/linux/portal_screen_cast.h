#pragma once

#include "common/result.h"
#include "platform/linux/portal_outcome.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

// The ScreenCast source types (a bit mask).
inline constexpr std::uint32_t kSourceMonitor = 1;
inline constexpr std::uint32_t kSourceWindow = 2;

// Why a single window cannot be shared through this desktop's portal.
inline constexpr std::string_view kNoWindowSharing = "the desktop's screen-sharing portal cannot share single windows";

// What a screen-cast session asks the portal for.
struct ScreenCastRequest {
  std::uint32_t source_types = kSourceMonitor;
  bool shows_cursor = false;
  // The token of an earlier permission: the portal then shares the same screen without asking.
  std::optional<std::string> restore_token{};
};

// One stream the portal shares: the PipeWire node, and for a monitor where it lies on the desktop
// and how large it is, in the compositor's logical points.
struct PortalStream {
  std::uint32_t node_id = 0;
  std::uint32_t source_type = kSourceMonitor;
  std::optional<std::int32_t> x{}, y{};
  std::optional<std::int32_t> width{}, height{};
};

// A running screen-cast session of the desktop portal (org.freedesktop.portal.ScreenCast) on a
// D-Bus connection of its own: CreateSession, SelectSources (one source of the asked types, the
// cursor as metadata where offered, persisting the permission where the portal can), Start
// (which may show the portal's dialog) and OpenPipeWireRemote. Each request's answer comes as the
// Response signal of its Request object, subscribed before the call by its handle token.
// Destroying the session closes it and its connection: the portal stops the streams then.
// Thread rule: one thread at a time; start() blocks until the person has answered the dialog.
class ScreenCastSession {
 public:
  // Fails with Unavailable (no session bus, no ScreenCast portal, one too old, none of the asked
  // source types offered), Declined (the dialog cancelled) or Failed (the portal's error).
  static common::Result<std::unique_ptr<ScreenCastSession>, PortalError> start(const ScreenCastRequest& request);
  ScreenCastSession(const ScreenCastSession&) = delete;
  ScreenCastSession& operator=(const ScreenCastSession&) = delete;
  ~ScreenCastSession();

  const std::vector<PortalStream>& streams() const { return streams_; }
  // The token to keep for the next session; none when the portal does not persist permissions.
  const std::optional<std::string>& restore_token() const { return restore_token_; }
  std::uint32_t cursor_mode() const { return cursor_mode_; }
  // The PipeWire connection to the shared streams, once: the caller owns the descriptor then.
  // -1 when it was taken already.
  int take_pipewire_descriptor();

 private:
  struct Bus;
  explicit ScreenCastSession(std::unique_ptr<Bus> bus);

  std::unique_ptr<Bus> bus_;
  std::vector<PortalStream> streams_;
  std::optional<std::string> restore_token_;
  std::uint32_t cursor_mode_ = 0;
  int pipewire_descriptor_ = -1;
};

// The source types (kSourceMonitor, kSourceWindow) the desktop's ScreenCast portal offers, asked
// without opening a session. Fails with Unavailable as ScreenCastSession::start does when there is
// no session bus, no ScreenCast portal or one too old.
common::Result<std::uint32_t, PortalError> offered_source_types();

}  // namespace vantorix::platform::linux
