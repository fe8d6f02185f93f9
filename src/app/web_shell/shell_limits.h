#pragma once

#include "common/waiting_heads.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vantorix::app::web_shell {

// What the loopback server lets its peers cost it, so that no page and no other program on the
// machine can take its memory, its time or its connections from the windows.
struct ShellLimits {
  // A call with named arguments (JSON): edit states and guide documents of several MiB are normal.
  std::uint64_t max_argument_body_bytes = 64ull * 1024 * 1024;
  // A raw-body call: the export of a long recording is some GB.
  std::uint64_t max_raw_body_bytes = 4ull * 1024 * 1024 * 1024;
  // An act of the host's control endpoint.
  std::uint64_t max_control_body_bytes = 1024 * 1024;
  // The bytes of all bodies together, from their first byte until the call is answered: one
  // largest raw body and one largest argument body fit at once; past it a request gets 503.
  std::uint64_t max_body_bytes_in_flight = max_raw_body_bytes + max_argument_body_bytes;
  // Every body arrives within `body_grace` plus one second for each `min_body_bytes_per_second`
  // received: a peer that trickles is cut off, however long a body it announced.
  std::chrono::milliseconds body_grace = std::chrono::seconds(10);
  std::uint64_t min_body_bytes_per_second = 1024 * 1024;
  // Open connections (pages, local files, event connections). At the cap the oldest connection
  // still waiting for a request head, from a peer that has shown no token, is closed to make
  // room; when there is none, the next one is answered 503.
  std::size_t max_connections = 512;
  // A connection that has shown no token sends each request head within this time; one that has
  // shown a window's token, the control token or a file token keeps the longer idle time of a
  // kept-alive connection.
  std::chrono::milliseconds head_time_limit = common::kHeadTimeLimit;
};

}  // namespace vantorix::app::web_shell
