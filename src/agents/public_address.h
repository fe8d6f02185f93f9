#pragma once

#include <string_view>

namespace vantorix::agents {

// Whether a numeric address leads out of this computer and its networks: not loopback, private
// (10/8, 172.16/12, 192.168/16, shared 100.64/10, unique-local fc00::/7), link-local,
// multicast, unspecified, reserved or broadcast, also when an IPv6 address carries an IPv4 one
// (mapped, compatible, NAT64). Text that is no numeric address is not public. Thread-safe: pure.
bool is_public_address(std::string_view numeric);

}  // namespace vantorix::agents
