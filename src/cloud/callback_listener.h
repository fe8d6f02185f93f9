#pragma once

#include "cloud/monotonic_clock.h"
#include "common/result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The local address the browser comes back to at the end of a sign-in: "/callback" on
// 127.0.0.1 with the one-time code and the state the sign-in page was given. Everything else is
// answered 400 and the wait goes on; the one good callback is answered 200 and ends it.
namespace vantorix::cloud {

inline constexpr std::string_view kSignInCancelled = "Sign-in was cancelled";
inline constexpr std::string_view kSignInTimedOut = "Sign-in timed out. Choose Sign in to try again.";

// Whether every character is an ASCII letter, digit, "-" or "_".
bool is_url_safe_code(std::string_view text);

// What one connection's first bytes ask for: the code when they are a GET of "/callback" whose
// last "state" is exactly `expected_state` and whose last "code" is 16 to 200 url-safe bytes.
std::optional<std::string> callback_code(std::string_view request, std::string_view expected_state);

// The two pages the browser gets, each a whole HTTP/1.1 response.
std::string callback_response(bool accepted);

// Owns the listening socket of one attempt; the port is free again once it goes.
// Confined to the thread that waits on it.
class CallbackListener {
 public:
  // A listener on 127.0.0.1 with a port the system chose, in non-blocking mode. Fails with
  // "Could not start signing in: {}" when it cannot listen, or the system's text alone.
  static common::Result<std::unique_ptr<CallbackListener>> open();
  ~CallbackListener();

  std::uint16_t port() const { return port_; }

  // Waits for the one good callback, answering every other connection 400. Connections are
  // served side by side, each read waiting at most 5 s for its bytes, so a silent one delays no
  // other; past 32 open at once the oldest is closed unanswered. Stops with "Sign-in was
  // cancelled" once `is_current` says no (it is asked every 120 ms, and the port and every
  // connection close then), with "Sign-in timed out. Choose Sign in to try again." after `limit`
  // of `clock`, or with "Sign-in listener failed: {}". Blocks: run on the pool for blocking work.
  common::Result<std::string> wait_for_code(std::string_view expected_state, const std::function<bool()>& is_current,
                                            const MonotonicClock& clock, std::chrono::seconds limit);

 private:
  struct Socket;
  explicit CallbackListener(std::unique_ptr<Socket> socket);
  std::unique_ptr<Socket> socket_;
  std::uint16_t port_ = 0;
};

}  // namespace vantorix::cloud
