#pragma once

#include "common/result.h"
#include "platform/linux/glib_handles.h"
#include "platform/linux/portal_outcome.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantorix::platform::linux {

inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// A connection of its own to the session bus, for the desktop portal's requests: each request's
// answer comes as the Response signal of its Request object, subscribed before the call by its
// handle token, and waited for on a main context of the connection's own. Closing the connection
// (destroying it) ends whatever the portal keeps for it.
// Thread rule: one thread at a time.
class PortalBus {
 public:
  // Fails with Unavailable when there is no session bus or it does not answer.
  static common::Result<std::unique_ptr<PortalBus>, PortalError> open();
  PortalBus(const PortalBus&) = delete;
  PortalBus& operator=(const PortalBus&) = delete;
  ~PortalBus();

  GDBusConnection* connection() const { return connection_.get(); }

  // A property of one of the portal's interfaces. Unavailable when the portal or the interface
  // is missing.
  common::Result<Variant, PortalError> property(const char* interface, const char* name);
  // A fresh token for a request or session handle.
  std::string new_token();

  // Adds the handle token to `options`, calls `method` of `interface` with the arguments
  // `arguments` makes around the finished options, and waits (up to 5 minutes, for a dialog) for
  // the request's Response: its results on success, else the failure for `step` ("start the
  // screen sharing").
  using Arguments = std::function<GVariant*(GVariant* options)>;
  common::Result<Variant, PortalError> request(const char* interface, const char* method, GVariantBuilder* options,
                                               const Arguments& arguments, std::string_view step);

 private:
  PortalBus() = default;

  MainContext context_{g_main_context_new()};
  DbusConnection connection_;
  std::string sender_;  // the connection's unique name as request paths spell it
  unsigned next_token_ = 0;
};

// A method call's failure: no portal on the bus (or not the interface) is Unavailable.
PortalError portal_call_failure(const GError* error, std::string_view step);

}  // namespace vantorix::platform::linux
