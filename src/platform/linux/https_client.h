#pragma once

#include "common/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

// One HTTPS GET with libcurl: https only (redirects too), the system's certificates, or the
// bundle named by SSL_CERT_FILE when it is set. It gives up when no connection is made within
// the time-out, when the transfer stalls for that long, and, for a request without
// `allows_long_transfer`, when the whole answer takes longer (a large archive over a slow line
// may take minutes while it keeps moving).
// Thread-safe: each call has its own handle.
struct HttpsGet {
  std::string url;
  std::chrono::seconds timeout{30};
  bool allows_long_transfer = false;
  // Each piece of the body as it arrives, with the whole length when the server sent it.
  std::function<void(std::span<const std::byte> piece, std::optional<std::uint64_t> total_bytes)> on_piece;
};

// The status of a finished request whose body went to on_piece; fails with the client's
// sentence when no answer came (refused, time-out, certificate, cut transfer).
common::Result<long> https_get(const HttpsGet& request);

// The whole body of a 2xx answer; another status fails with "{what} failed with status: {code}".
common::Result<std::vector<std::byte>> https_get_body(
    std::string url, std::chrono::seconds timeout, bool allows_long_transfer, std::string_view what,
    std::function<void(std::size_t piece_bytes, std::optional<std::uint64_t> total_bytes)> on_progress = {});

}  // namespace vantorix::platform::linux
